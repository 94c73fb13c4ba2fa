// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/settingsdocument.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "storage/settings.h"

namespace Settings {
namespace {

// True when `bytes` begins with every byte of `prefix`; the size test keeps std::equal from
// reading past a shorter array.
bool StartsWith(const QByteArray& bytes, std::string_view prefix)
{
    return bytes.size() >= qsizetype(prefix.size()) && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// The six ASCII white-space bytes; no byte of 0x80 or above counts as a space here, whatever the
// code page.
bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The characters allowed after the first letter of an encoding name, such as the digits, dots and
// hyphens of a code-page name.
bool IsEncodingNameChar(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// The name in `encoding = "name"` (or 'name') starting at `at`, or empty.
QByteArray EncodingAssignmentAt(std::string_view head, size_t at)
{
    // Blanks may stand on both sides of '=', and any other byte between the keyword and the
    // opening quote makes the match fail with empty; for example `encoding = 'ISO-8859-2'` yields
    // ISO-8859-2, while `encoding="8859"` yields empty because the name must begin with a letter.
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
    // The name must end on the same quote it began with; a name that runs to the end of the
    // examined text returns empty.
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
    // Only the first 200 bytes are examined: a declaration stands at the very start, and a file
    // without one there is treated as having none.
    const std::string_view head(bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 200)));
    constexpr std::string_view opening = "<?xml";
    // "<?xml" must be followed by white space, so a processing instruction whose target merely
    // begins with those letters is not taken for a declaration.
    if (!head.starts_with(opening) || head.size() <= opening.size() || !IsAsciiSpace(head[opening.size()]))
        return {};
    // Every position up to the first '>' is tried as the start of the keyword, so the attribute is
    // found wherever it stands among the declaration's other attributes.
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
    // Tried in order and the first match wins; entries flagged isBom are kept as the byte-order
    // mark and cut from the body by Decode, while the others name an encoding but strip nothing.
    // An empty encoding means the body is used as UTF-8.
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
    // A declared UTF-8 is cleared to empty so such a file takes the same raw-bytes path as an
    // undeclared one; letter case is ignored, so "UTF-8" and "utf8" both count.
    const QByteArray lower = encoding.toLower();
    if (lower == "utf-8" || lower == "utf8")
        encoding.clear();
}

// The position just past the '>' that ends the tag whose name starts at `pos`, and whether the
// tag closes itself ("/>"); npos when the tag does not end.
size_t TagEnd(const QByteArray& text, size_t pos, bool* selfClosing)
{
    const size_t size = size_t(text.size());
    for (size_t i = pos; i < size; ++i) {
        const char c = text[qsizetype(i)];
        // A quote opens an attribute value, and the scan jumps to its closing quote so a '>'
        // inside a value, as in `<a x="1>2">`, does not end the tag; a quote that never closes
        // means the tag never ends.
        if (c == '"' || c == '\'') {
            const qsizetype close = text.indexOf(c, qsizetype(i) + 1);
            if (close < 0)
                return std::string::npos;
            i = size_t(close);
        } else if (c == '>') {
            // The byte before '>' decides: for `<b/>` with pos at 'b', '>' is one byte after '/',
            // so selfClosing is set.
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
    // depth counts the start tags opened since `pos` and not yet closed; the first end tag met at
    // depth zero is the element's own.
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
        // Nine bytes cover the longest marker, "<![CDATA["; comments, CDATA sections and
        // processing instructions are skipped whole so a '<' inside them is not taken for a tag.
        const QByteArray rest = text.mid(i, 9);
        if (rest.startsWith("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = skipPast(i + 2, "?>");
        } else if (rest.startsWith("</")) {
            // Example: for content `<b/><c>x</c></a>`, <b/> leaves depth at 0, <c> raises it to 1,
            // </c> lowers it to 0, and the position of </a> is returned.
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
        // skipPast gives -1 when a terminator is missing; stopping here keeps indexOf from
        // starting over at the beginning of the text.
        if (i < 0)
            return std::string::npos;
    }
}

// True for the code points XML text may hold: tab, line feed, carriage return and the printable
// ranges, leaving out other control characters, surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool Encodable(char32_t c, const QByteArray& encoding)
{
    // The character is encoded and decoded back, and comparing the result also rejects a codec
    // that writes some other byte in its place without flagging an error.
    const QString one = QString::fromUcs4(&c, 1);
    QStringEncoder encoder(encoding.constData());
    const QByteArray bytes = encoder.encode(one);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(encoding.constData());
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == one;
}

// The file's bytes, at most MaxFileBytes of them.
Expected<QByteArray> ReadBytes(QFile& file)
{
    const QString tooLarge = QStringLiteral("The settings file is larger than %1 bytes.").arg(MaxFileBytes);
    // The size is checked before opening so an oversized file is never read in; reading one byte
    // past the limit still catches a file that grew between the check and the read.
    if (file.size() > MaxFileBytes)
        return Unexpected(tooLarge);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(QStringLiteral("The settings file cannot be read: %1").arg(file.errorString()));
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Unexpected(QStringLiteral("The settings file cannot be read: %1").arg(file.errorString()));
    if (bytes.size() > MaxFileBytes)
        return Unexpected(tooLarge);
    return bytes;
}

Expected<Document> Decode(const QByteArray& bytes, bool exact)
{
    Document doc;
    DetectEncoding(bytes, doc.bom, doc.encoding);
    const QByteArray body = bytes.mid(doc.bom.size());
    // A UTF-8 file, with or without a mark, keeps its bytes unchanged as the text handed to the
    // parser.
    if (doc.encoding.isEmpty()) {
        doc.text = body;
        return doc;
    }
    QStringDecoder decoder(doc.encoding.constData());
    if (!decoder.isValid()) {
        if (exact)
            return Unexpected(QStringLiteral("The settings file's encoding is not known: %1").arg(QString::fromLatin1(doc.encoding)));
        // Reading only: the values the program reads are plain ASCII in any single-byte encoding.
        doc.text = body;
        return doc;
    }
    const QString decoded = decoder.decode(body);
    // With `exact`, decoding and encoding again must give back the very same bytes; otherwise a
    // later write would change bytes outside the edited values.
    if (exact) {
        QStringEncoder encoder(doc.encoding.constData());
        const QByteArray again = encoder.encode(decoded);
        if (decoder.hasError() || encoder.hasError() || again != body)
            return Unexpected(QStringLiteral("The settings file holds bytes its encoding does not define."));
    }
    // The text is held as UTF-8 whatever the file's encoding; EncodeDocument turns it back into
    // the file's encoding when writing.
    doc.text = decoded.toUtf8();
    return doc;
}

} // namespace

Expected<std::optional<Document>> LoadDocument(const QString& path, bool exact)
{
    QFile file(path);
    // A missing file is not a failure: the result holds an empty optional, and only a file that
    // exists but cannot be read or decoded fails.
    if (!file.exists())
        return std::optional<Document>();
    const Expected<QByteArray> bytes = ReadBytes(file);
    if (!bytes)
        return Unexpected(bytes.error());
    Expected<Document> doc = Decode(*bytes, exact);
    if (!doc)
        return Unexpected(doc.error());
    return std::optional<Document>(*std::move(doc));
}

std::optional<QByteArray> ElementText(const QString& value, const QByteArray& encoding)
{
    QString out;
    // Each character is checked and escaped on its own; a single character XML cannot carry
    // rejects the whole value, not just that character.
    for (const char32_t c : value.toUcs4()) {
        if (!IsXmlChar(c))
            return std::nullopt;
        // Example: "a<b&c" becomes "a&lt;b&amp;c". A literal carriage return would be read back as
        // a line feed by XML line-end handling, so it is written as a reference; with a non-UTF-8
        // encoding, a character of 0x80 or above that the code page lacks becomes a decimal
        // reference such as "&#339;".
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
    // UTF-8 to match the document text; the file's own encoding is applied later by
    // EncodeDocument.
    return out.toUtf8();
}

std::optional<Edit> ReplaceContent(const QByteArray& text, const pugi::xml_node& element, const QByteArray& content)
{
    // `text` must be the very bytes the element was parsed from, since the node's offset indexes
    // into them; an offset of zero or below cannot point at a name that follows a '<', so the
    // element counts as not found.
    const ptrdiff_t nameAt = element.offset_debug();
    if (nameAt <= 0)
        return std::nullopt;
    bool selfClosing = false;
    const size_t tagEnd = TagEnd(text, size_t(nameAt), &selfClosing);
    if (tagEnd == std::string::npos)
        return std::nullopt;
    // A self-closing element has no content to replace: with empty content the edit is empty
    // (begin equals end); otherwise "/>" gives way to the content and an end tag, so `<login/>`
    // with "x" becomes `<login>x</login>`.
    if (selfClosing) {
        if (content.isEmpty())
            return Edit{tagEnd, tagEnd, {}};
        // <name .../> becomes <name ...>content</name>
        return Edit{tagEnd - 2, tagEnd, ">" + content + "</" + QByteArray(element.name()) + ">"};
    }
    const size_t contentEnd = ContentEnd(text, tagEnd);
    if (contentEnd == std::string::npos)
        return std::nullopt;
    // Everything between the start tag and its matching end tag, child elements and comments
    // included, is replaced, so the element then holds only `content`.
    return Edit{tagEnd, contentEnd, content};
}

std::optional<Edit> AppendContent(const QByteArray& text, const pugi::xml_node& element, const QByteArray& markup)
{
    const ptrdiff_t nameAt = element.offset_debug();
    if (nameAt <= 0)
        return std::nullopt;
    bool selfClosing = false;
    const size_t tagEnd = TagEnd(text, size_t(nameAt), &selfClosing);
    if (tagEnd == std::string::npos)
        return std::nullopt;
    // As in ReplaceContent, `<connection/>` becomes `<connection>markup</connection>`.
    if (selfClosing)
        return Edit{tagEnd - 2, tagEnd, ">" + markup + "</" + QByteArray(element.name()) + ">"};
    const size_t contentEnd = ContentEnd(text, tagEnd);
    if (contentEnd == std::string::npos)
        return std::nullopt;
    // An empty range just before the end tag inserts the markup after all existing content, white
    // space included, removing no byte.
    return Edit{contentEnd, contentEnd, markup};
}

std::optional<QByteArray> EncodeDocument(const Document& doc, const QByteArray& text)
{
    // A UTF-8 file is written back as its text behind its original mark, if it had one.
    if (doc.encoding.isEmpty())
        return doc.bom + text;
    const QString decoded = QString::fromUtf8(text);
    QStringEncoder encoder(doc.encoding.constData());
    const QByteArray bytes = encoder.encode(decoded);
    if (encoder.hasError())
        return std::nullopt;
    // The round trip rejects text the encoder would alter without reporting it; the caller then
    // gets none and writes nothing.
    QStringDecoder decoder(doc.encoding.constData());
    if (decoder.decode(bytes) != decoded || decoder.hasError())
        return std::nullopt;
    return doc.bom + bytes;
}

} // namespace Settings
