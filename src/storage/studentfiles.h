// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/expected.h"
#include "results/studentfile.h"

namespace pugi {
class xml_document;
}

// A pupil's file of the typing course: a small XML file in the course's students folder.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <student>
//     <name>Jana</name>
//     <surname>Nováková</surname>
//     <school>ZŠ Komenského</school>
//     <birthyear>2015</birthyear>
//     <points>120</points>
//   </student>
//
// The file is read whole when opened and written whole, aside and renamed, by Close; whatever
// else it holds is kept as it was. A file over MaxStudentFileBytes, or nested deeper than a
// pupil's file ever is, is refused (and so never written).
inline constexpr qint64 MaxStudentFileBytes = 256 * 1024;

class XmlStudentFile : public StudentFile {
public:
    // The file at `path` (never null), or why not: no path, it cannot be read or holds no <student>.
    static Expected<std::shared_ptr<XmlStudentFile>> Open(const QString& path);

    ~XmlStudentFile() override;
    XmlStudentFile(const XmlStudentFile&) = delete;
    XmlStudentFile& operator=(const XmlStudentFile&) = delete;

    // The file's path: a held student file is never without one.
    QString DefaultValue() const override;

    QString Name() const;
    QString Surname() const;
    QString School() const;
    QString BirthYear() const;

    // The points the course keeps for the pupil; 0 when the file holds none.
    int Points() const;
    void SetPoints(int16_t points);

    // Writes the file (through a file written aside and renamed over it). When the write
    // failed, the file on disk is as it was.
    Expected<void> Close();

private:
    XmlStudentFile(QString path, std::unique_ptr<pugi::xml_document> document);
    QString Text(const char* element) const;

    QString path_;
    std::unique_ptr<pugi::xml_document> document_;
};

// One pupil of a students folder, as a chooser lists them.
struct StudentEntry {
    QString name;
    QString surname;
    QString path;
};

// The pupils whose files lie in `folder` (the *.xml files holding a <student>), by surname and
// then first name. Files that cannot be read are left out, each with a line on stderr.
std::vector<StudentEntry> ListStudents(const QString& folder);
