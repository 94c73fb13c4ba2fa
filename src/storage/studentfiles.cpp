// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/studentfiles.h"

#include "platform/logging.h"
#include "storage/atomicfile.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <pugixml.hpp>
#include <new>

#include "storage/files.h"
#include "storage/xmldepth.h"

namespace {

constexpr const char* kRoot = "student";

// Collects what pugixml writes.
class ByteWriter : public pugi::xml_writer {
public:
    // Appends each chunk pugixml hands over, so after a save `bytes` holds the whole document.
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size)); }
    QByteArray bytes;
};

Expected<std::unique_ptr<pugi::xml_document>> ParseDocument(const QByteArray& bytes)
{
    auto document = std::make_unique<pugi::xml_document>();
    // Declarations, comments, processing instructions and the doctype are kept as nodes, so saving
    // writes them back rather than dropping them.
    const pugi::xml_parse_result parsed = document->load_buffer(bytes.constData(),
        static_cast<size_t>(bytes.size()), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype);
    if (!parsed)
        return Unexpected(QString::fromUtf8(parsed.description()));
    // A document nested deeper than MaxXmlDepth, or without a <student> root element, is refused
    // like a parse error.
    if (XmlDepth(*document) > MaxXmlDepth)
        return Unexpected(QStringLiteral("nested more than %1 levels deep").arg(MaxXmlDepth));
    if (!document->child(kRoot))
        return Unexpected(QStringLiteral("no <student> element"));
    return document;
}

Expected<std::unique_ptr<pugi::xml_document>> LoadDocument(const QString& path)
{
    // Parsed, a file takes some twenty times its size in memory: a folder of huge files must not
    // take the PC's. Refused files are never opened for writing, so they stay as they are.
    const QString tooLarge = QStringLiteral("larger than %1 bytes, not a pupil's file").arg(MaxStudentFileBytes);
    QFile file(path);
    // The size is checked before opening, then one byte past the limit is read, so a file that
    // grew after the check is still refused.
    if (file.size() > MaxStudentFileBytes)
        return Unexpected(tooLarge);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(file.errorString());
    const QByteArray bytes = file.read(MaxStudentFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Unexpected(file.errorString());
    if (bytes.size() > MaxStudentFileBytes)
        return Unexpected(tooLarge);
    return ParseDocument(bytes);
}

QString ChildText(const pugi::xml_document& document, const char* element)
{
    // A missing root or child gives empty text; blanks around the value are removed.
    return QString::fromUtf8(document.child(kRoot).child(element).text().get()).trimmed();
}

} // namespace

XmlStudentFile::XmlStudentFile(QString path, std::unique_ptr<pugi::xml_document> document)
    : path_(std::move(path))
    , document_(std::move(document))
{
}

XmlStudentFile::~XmlStudentFile() = default;

Expected<std::shared_ptr<XmlStudentFile>> XmlStudentFile::Open(const QString& path)
{
    if (path.isEmpty())
        return Unexpected("no file named");
    auto document = LoadDocument(path);
    if (!document)
        return Unexpected(document.error());
    return std::shared_ptr<XmlStudentFile>(new XmlStudentFile(path, *std::move(document)));
}

QString XmlStudentFile::DefaultValue() const
{
    return path_;
}

QString XmlStudentFile::Text(const char* element) const
{
    return ChildText(*document_, element);
}

QString XmlStudentFile::Name() const
{
    return Text("name");
}

QString XmlStudentFile::Surname() const
{
    return Text("surname");
}

QString XmlStudentFile::School() const
{
    return Text("school");
}

QString XmlStudentFile::BirthYear() const
{
    return Text("birthyear");
}

int XmlStudentFile::Points() const
{
    bool ok = false;
    // Missing text or text that is not a whole number reads as 0; "12" reads as 12.
    const int points = Text("points").toInt(&ok);
    return ok ? points : 0;
}

void XmlStudentFile::SetPoints(int16_t points)
{
    // A missing points element is appended as the root's last child, and an existing one has its
    // text replaced; the change stays in memory until Close.
    pugi::xml_node root = document_->child(kRoot);
    pugi::xml_node node = root.child("points");
    if (!node)
        node = root.append_child("points");
    node.text().set(static_cast<int>(points));
}

Expected<void> XmlStudentFile::Close()
{
    ByteWriter out;
    // pugixml reports no memory by throwing: stopped here, so the window that closes the file
    // shows it as a failed write.
    try {
        // The whole document is written out again as UTF-8, indented by two spaces, so the file's
        // layout on disk follows pugixml's formatting, not the layout it was read with.
        document_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    } catch (const std::bad_alloc&) {
        return Unexpected("out of memory");
    }
    // The bytes go to WriteAtomically for path_, and its result becomes the result of Close, so a
    // failed write reaches the caller.
    return WriteAtomically(path_, out.bytes);
}

std::vector<StudentEntry> ListStudents(const QString& folder)
{
    std::vector<StudentEntry> students;
    const QDir dir(folder);
    // An empty folder name or a folder that does not exist gives an empty list.
    if (folder.isEmpty() || !dir.exists())
        return students;
    // Only readable regular files named *.xml, taken in file-name order.
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& fileName : files) {
        const QString path = dir.filePath(fileName);
        const auto document = LoadDocument(path);
        // A file that is too large, unreadable or not a pupil's file is logged with its path and
        // the reason and left out; the remaining files are still listed.
        if (!document) {
            // The list has no place for it: tell whoever looks after the course's folder.
            qCWarning(lcStorage, "brickwall: %s is left out: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
                qUtf8Printable(document.error()));
            continue;
        }
        students.push_back({ChildText(**document, "name"), ChildText(**document, "surname"), path});
    }
    QCollator collator;
    // Sorted by surname, then by name, with the locale's collation; stable_sort keeps pupils with
    // identical names in file-name order.
    std::stable_sort(students.begin(), students.end(), [&](const StudentEntry& a, const StudentEntry& b) {
        if (const int bySurname = collator.compare(a.surname, b.surname))
            return bySurname < 0;
        return collator.compare(a.name, b.name) < 0;
    });
    return students;
}
