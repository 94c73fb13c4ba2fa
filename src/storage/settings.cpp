// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/settings.h"

#include "storage/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace Settings {
namespace {

// The settings document as UTF-8, with what is needed to write it back in its own encoding.
struct Document {
    QByteArray bom;      // the byte-order mark the file began with, written back unchanged
    QByteArray encoding; // empty: the file is UTF-8 and `text` holds its bytes; otherwise the codec name
    QByteArray text;     // the document without its byte-order mark, as UTF-8
};

bool StartsWith(const QByteArray& bytes, std::string_view prefix)
{
    return bytes.size() >= qsizetype(prefix.size()) && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsEncodingNameChar(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// The name in `encoding = "name"` (or 'name') starting at `at`, or empty.
QByteArray EncodingAssignmentAt(std::string_view head, size_t at)
{
    constexpr std::string_view keyword = "encoding";
    if (head.substr(at, keyword.size()) != keyword)
        return {};
    size_t i = at + keyword.size();
    const auto skipSpaces = [&] {
        while (i < head.size() && IsAsciiSpace(head[i]))
            ++i;
    };
    skipSpaces();
    if (i >= head.size() || head[i] != '=')
        return {};
    ++i;
    skipSpaces();
    if (i >= head.size() || (head[i] != '"' && head[i] != '\''))
        return {};
    const char quote = head[i++];
    const size_t nameStart = i;
    if (i >= head.size() || !IsAsciiLetter(head[i]))
        return {};
    while (i < head.size() && IsEncodingNameChar(head[i]))
        ++i;
    if (i >= head.size() || head[i] != quote)
        return {};
    return QByteArray(head.data() + nameStart, qsizetype(i - nameStart));
}

// The encoding named by an XML declaration in an ASCII-compatible file, or empty. Read by
// hand: the regular-expression engine would be loaded for this one look at the start.
QByteArray DeclaredEncoding(const QByteArray& bytes)
{
    const std::string_view head(bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 200)));
    constexpr std::string_view opening = "<?xml";
    if (!head.starts_with(opening) || head.size() <= opening.size() || !IsAsciiSpace(head[opening.size()]))
        return {};
    for (size_t at = opening.size() + 1; at < head.size() && head[at] != '>'; ++at) {
        QByteArray name = EncodingAssignmentAt(head, at);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// Splits off a byte-order mark and works out the encoding: the mark, the zero bytes of a
// UTF-16 or UTF-32 file without one, or the declaration of a single-byte file.
void DetectEncoding(const QByteArray& bytes, QByteArray& bom, QByteArray& encoding)
{
    using namespace std::string_view_literals;
    struct Mark {
        std::string_view bytes;
        const char* encoding;
        bool isBom;
    };
    static const std::array<Mark, 9> marks{{
        {"\xEF\xBB\xBF"sv, "", true},
        {"\x00\x00\xFE\xFF"sv, "UTF-32BE", true},
        {"\xFF\xFE\x00\x00"sv, "UTF-32LE", true},
        {"\xFE\xFF"sv, "UTF-16BE", true},
        {"\xFF\xFE"sv, "UTF-16LE", true},
        {"\x00\x00\x00<"sv, "UTF-32BE", false},
        {"<\x00\x00\x00"sv, "UTF-32LE", false},
        {"\x00<\x00?"sv, "UTF-16BE", false},
        {"<\x00?\x00"sv, "UTF-16LE", false},
    }};
    for (const Mark& mark : marks) {
        if (StartsWith(bytes, mark.bytes)) {
            bom = mark.isBom ? bytes.left(qsizetype(mark.bytes.size())) : QByteArray();
            encoding = mark.encoding;
            return;
        }
    }
    bom.clear();
    encoding = DeclaredEncoding(bytes);
    const QByteArray lower = encoding.toLower();
    if (lower == "utf-8" || lower == "utf8")
        encoding.clear();
}

// Reads the settings file. With `exact`, a file that would not come back byte for byte from
// its decoded text (an encoding Qt does not know, bytes the code page does not define) fails.
std::optional<Document> LoadDocument(const QString& dataDir, bool exact, QString* error)
{
    auto fail = [error](const QString& message) -> std::optional<Document> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QFile file(SettingsFilePath(dataDir));
    if (!file.exists())
        return fail(QStringLiteral("The settings file does not exist."));
    const QString tooLarge = QStringLiteral("The settings file is larger than %1 bytes.").arg(MaxFileBytes);
    if (file.size() > MaxFileBytes)
        return fail(tooLarge);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The settings file cannot be read: %1").arg(file.errorString()));
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("The settings file cannot be read: %1").arg(file.errorString()));
    if (bytes.size() > MaxFileBytes)
        return fail(tooLarge);

    Document doc;
    DetectEncoding(bytes, doc.bom, doc.encoding);
    const QByteArray body = bytes.mid(doc.bom.size());
    if (doc.encoding.isEmpty()) {
        doc.text = body;
        return doc;
    }
    QStringDecoder decoder(doc.encoding.constData());
    if (!decoder.isValid()) {
        if (exact)
            return fail(QStringLiteral("The settings file's encoding is not known: %1").arg(QString::fromLatin1(doc.encoding)));
        // Reading only: the values the program reads are plain ASCII in any single-byte encoding.
        doc.text = body;
        return doc;
    }
    const QString decoded = decoder.decode(body);
    if (exact) {
        QStringEncoder encoder(doc.encoding.constData());
        const QByteArray again = encoder.encode(decoded);
        if (decoder.hasError() || encoder.hasError() || again != body)
            return fail(QStringLiteral("The settings file holds bytes its encoding does not define."));
    }
    doc.text = decoded.toUtf8();
    return doc;
}

constexpr unsigned ReadFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// The concatenated text of a node and its descendants.
void AppendText(const pugi::xml_node& node, std::string& out)
{
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        out += node.value();
        return;
    }
    for (const pugi::xml_node& child : node.children())
        AppendText(child, out);
}

// The text of the first node that the path selects; empty on an invalid path or no node.
QString SelectedText(const pugi::xml_document& xml, const QString& path)
{
    try {
        const pugi::xpath_node selected = xml.select_node(path.toUtf8().constData());
        if (selected.attribute())
            return QString::fromUtf8(selected.attribute().value());
        if (!selected.node())
            return {};
        std::string text;
        AppendText(selected.node(), text);
        return QString::fromStdString(text);
    } catch (const std::exception&) {
        // An invalid path (pugi::xpath_exception) or no memory: nothing to read.
        return {};
    }
}

// The position just past the '>' that ends the tag whose name starts at `pos`, and whether the
// tag closes itself ("/>"); npos when the tag does not end.
size_t TagEnd(const QByteArray& text, size_t pos, bool* selfClosing)
{
    const size_t size = size_t(text.size());
    for (size_t i = pos; i < size; ++i) {
        const char c = text[qsizetype(i)];
        if (c == '"' || c == '\'') {
            const qsizetype close = text.indexOf(c, qsizetype(i) + 1);
            if (close < 0)
                return std::string::npos;
            i = size_t(close);
        } else if (c == '>') {
            if (selfClosing)
                *selfClosing = i > pos && text[qsizetype(i) - 1] == '/';
            return i + 1;
        }
    }
    return std::string::npos;
}

// The position of the end tag that closes the element whose content starts at `pos`; npos when
// there is none. The document is known to be well formed (it parsed), so markup only needs to be
// told apart, not checked.
size_t ContentEnd(const QByteArray& text, size_t pos)
{
    int depth = 0;
    qsizetype i = qsizetype(pos);
    auto skipPast = [&text](qsizetype from, const char* terminator) -> qsizetype {
        const qsizetype at = text.indexOf(terminator, from);
        return at < 0 ? -1 : at + qsizetype(qstrlen(terminator));
    };
    while (true) {
        i = text.indexOf('<', i);
        if (i < 0)
            return std::string::npos;
        const QByteArray rest = text.mid(i, 9);
        if (rest.startsWith("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = skipPast(i + 2, "?>");
        } else if (rest.startsWith("</")) {
            if (depth == 0)
                return size_t(i);
            --depth;
            i = skipPast(i + 2, ">");
        } else {
            bool selfClosing = false;
            const size_t end = TagEnd(text, size_t(i) + 1, &selfClosing);
            if (end == std::string::npos)
                return std::string::npos;
            if (!selfClosing)
                ++depth;
            i = qsizetype(end);
        }
        if (i < 0)
            return std::string::npos;
    }
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool Encodable(char32_t c, const QByteArray& encoding)
{
    const QString one = QString::fromUcs4(&c, 1);
    QStringEncoder encoder(encoding.constData());
    const QByteArray bytes = encoder.encode(one);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(encoding.constData());
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == one;
}

// A value as element text in UTF-8: markup characters escaped, a carriage return kept as a
// character reference, characters that a single-byte file cannot hold written as references.
// None when the value holds a character that XML cannot carry at all.
std::optional<QByteArray> ElementText(const QString& value, const QByteArray& encoding)
{
    QString out;
    for (const char32_t c : value.toUcs4()) {
        if (!IsXmlChar(c))
            return std::nullopt;
        if (c == '&')
            out += QStringLiteral("&amp;");
        else if (c == '<')
            out += QStringLiteral("&lt;");
        else if (c == '>')
            out += QStringLiteral("&gt;");
        else if (c == '\r')
            out += QStringLiteral("&#13;");
        else if (c >= 0x80 && !encoding.isEmpty() && !Encodable(c, encoding))
            out += QStringLiteral("&#%1;").arg(uint(c));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out.toUtf8();
}

// One replacement in the document text.
struct Edit {
    size_t begin;
    size_t end;
    QByteArray replacement;
};

// The edit that makes `element` hold exactly `content` (already escaped) and nothing else.
// None when the element cannot be located in the text.
std::optional<Edit> ReplaceContent(const QByteArray& text, const pugi::xml_node& element, const QByteArray& content)
{
    const ptrdiff_t nameAt = element.offset_debug();
    if (nameAt <= 0)
        return std::nullopt;
    bool selfClosing = false;
    const size_t tagEnd = TagEnd(text, size_t(nameAt), &selfClosing);
    if (tagEnd == std::string::npos)
        return std::nullopt;
    if (selfClosing) {
        if (content.isEmpty())
            return Edit{tagEnd, tagEnd, {}};
        // <name .../> becomes <name ...>content</name>
        return Edit{tagEnd - 2, tagEnd, ">" + content + "</" + QByteArray(element.name()) + ">"};
    }
    const size_t contentEnd = ContentEnd(text, tagEnd);
    if (contentEnd == std::string::npos)
        return std::nullopt;
    return Edit{tagEnd, contentEnd, content};
}

std::optional<QByteArray> EncodeDocument(const Document& doc, const QByteArray& text)
{
    if (doc.encoding.isEmpty())
        return doc.bom + text;
    const QString decoded = QString::fromUtf8(text);
    QStringEncoder encoder(doc.encoding.constData());
    const QByteArray bytes = encoder.encode(decoded);
    if (encoder.hasError())
        return std::nullopt;
    QStringDecoder decoder(doc.encoding.constData());
    if (decoder.decode(bytes) != decoded || decoder.hasError())
        return std::nullopt;
    return doc.bom + bytes;
}

// Replaces the file with `bytes` (written aside, then renamed over it), owner-only.
bool SaveOwnerOnly(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reason;
    const bool ok = WriteAtomically(path, bytes, &reason, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ok && error)
        *error = QStringLiteral("The settings file cannot be written: %1").arg(reason);
    return ok;
}

QByteArray DefaultDocument(int16_t language)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<settings>\n"
                             "  <language>\n"
                             "    <default>")
        + QByteArray::number(language)
        + QByteArrayLiteral("</default>\n"
                            "  </language>\n"
                            "  <match>\n"
                            "    <default>false</default>\n"
                            "    <id></id>\n"
                            "  </match>\n"
                            "  <connection>\n"
                            "    <proxy></proxy>\n"
                            "    <timeout>1</timeout>\n"
                            "    <login></login>\n"
                            "    <passwd></passwd>\n"
                            "  </connection>\n"
                            "</settings>\n");
}

} // namespace

QString SettingsFilePath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(FileName));
}

QString ReadSetting(const QString& dataDir, const QString& path)
{
    return ReadSettings(dataDir, {path}).value(0);
}

QStringList ReadSettings(const QString& dataDir, const QStringList& paths)
{
    QStringList values;
    for (qsizetype i = 0; i < paths.size(); ++i)
        values << QString();
    const std::optional<Document> doc = LoadDocument(dataDir, false, nullptr);
    if (!doc)
        return values;
    pugi::xml_document xml;
    if (!xml.load_buffer(doc->text.constData(), size_t(doc->text.size()), ReadFlags, pugi::encoding_utf8))
        return values;
    for (qsizetype i = 0; i < paths.size(); ++i)
        values[i] = SelectedText(xml, paths[i]);
    return values;
}

int16_t ReadDefaultLanguage(const QString& dataDir)
{
    const QString text = ReadSetting(dataDir, QStringLiteral("settings/language/default"));
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'4')
        return int16_t(text[0].unicode() - u'0');
    return 0;
}

bool ReadMatchDefault(const QString& dataDir)
{
    return IsMatchFlag(ReadSetting(dataDir, QStringLiteral("settings/match/default")));
}

bool ReadHighContrast(const QString& dataDir)
{
    return IsMatchFlag(ReadSetting(dataDir, QStringLiteral("settings/display/highcontrast")));
}

bool IsMatchFlag(const QString& text)
{
    return text.toLower() == QStringLiteral("true");
}

bool WriteConnectionSettings(const QString& dataDir, const QString& proxy, const QString& login,
    const QString& password, int16_t timeoutPosition, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const std::optional<Document> doc = LoadDocument(dataDir, true, error);
    if (!doc)
        return false;

    pugi::xml_document xml;
    pugi::xml_node connection;
    try {
        if (!xml.load_buffer(doc->text.constData(), size_t(doc->text.size()), pugi::parse_default, pugi::encoding_utf8))
            return fail(QStringLiteral("The settings file is not a readable XML document."));
        connection = xml.select_node("settings/connection").node();
    } catch (const std::exception&) {
        return fail(QStringLiteral("The settings file is not a readable XML document."));
    }
    if (!connection)
        return fail(QStringLiteral("The settings file has no connection element."));

    static const std::array<const char*, 4> timeouts{"1", "5", "10", "15"};
    std::vector<Edit> edits;
    for (const pugi::xml_node& child : connection.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        std::optional<QString> value;
        if (name == "proxy")
            value = proxy;
        else if (name == "login")
            value = login;
        else if (name == "passwd")
            value = password;
        else if (name == "timeout" && timeoutPosition >= 0 && timeoutPosition < int16_t(timeouts.size()))
            value = QString::fromLatin1(timeouts[size_t(timeoutPosition)]);
        if (!value)
            continue;
        const std::optional<QByteArray> content = ElementText(*value, doc->encoding);
        if (!content)
            return fail(QStringLiteral("The %1 holds a character that the settings file cannot store.")
                            .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        std::optional<Edit> edit = ReplaceContent(doc->text, child, *content);
        if (!edit)
            return fail(QStringLiteral("The settings file's connection element cannot be located."));
        edits.push_back(std::move(*edit));
    }

    // Apply from the end, so that earlier positions stay valid.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    QByteArray text = doc->text;
    for (const Edit& edit : edits)
        text.replace(qsizetype(edit.begin), qsizetype(edit.end - edit.begin), edit.replacement);

    pugi::xml_document check;
    if (!check.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8))
        return fail(QStringLiteral("The connection settings could not be placed in the settings file."));
    const std::optional<QByteArray> bytes = EncodeDocument(*doc, text);
    if (!bytes)
        return fail(QStringLiteral("The connection settings cannot be stored in the settings file's encoding."));
    return SaveOwnerOnly(SettingsFilePath(dataDir), *bytes, error);
}

int16_t LanguageForLocale(const QString& localeName)
{
    QString language;
    for (const QChar c : localeName) {
        if (!c.isLetter())
            break;
        language += c.toLower();
    }
    static const std::array<const char*, 4> languages{"cs", "de", "pl", "sk"};
    for (size_t i = 0; i < languages.size(); ++i) {
        if (language == QLatin1String(languages[i]))
            return int16_t(i);
    }
    return 4;
}

bool EnsureSettingsFile(const QString& dataDir, const QString& systemLocaleName)
{
    const QString path = SettingsFilePath(dataDir);
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) // a dangling link is not written through
        return existing.exists();
    if (!QDir().mkpath(dataDir))
        return false;
    return SaveOwnerOnly(path, DefaultDocument(LanguageForLocale(systemLocaleName)), nullptr);
}

QString ReadCourseStudentsFolder(const QString& dataDir)
{
    const QString folder = ReadSetting(dataDir, QStringLiteral("settings/course/students")).trimmed();
    if (folder.isEmpty())
        return {};
    return QDir::cleanPath(QDir(dataDir).absoluteFilePath(folder));
}

} // namespace Settings
