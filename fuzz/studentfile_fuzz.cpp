// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A pupil's course file on any bytes: opening, reading every field, storing points, and the
// students folder listing.
#include <QFileInfo>

#include "fuzzsupport.h"
#include "storage/studentfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteFuzzFile("pupil.xml", data, size);
    ListStudents(QFileInfo(path).path());

    const auto opened = XmlStudentFile::Open(path);
    if (!opened)
        return 0;
    const std::shared_ptr<XmlStudentFile> file = *opened;
    file->Name();
    file->Surname();
    file->School();
    file->BirthYear();
    const int points = file->Points();
    file->SetPoints(static_cast<int16_t>(points + 1));
    if (file->Close()) {
        const auto again = XmlStudentFile::Open(path);
        if (!again || (*again)->Points() != static_cast<int16_t>(points + 1))
            std::abort();
    }
    return 0;
}
