// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <pugixml.hpp>

#include "base/expected.h"

// The settings file as an XML document in UTF-8, and the edits that put values back into its text
// without moving any other byte. Used by the settings routines only.
namespace Settings {

// The settings document as UTF-8, with what is needed to write it back in its own encoding.
struct Document {
    QByteArray bom;      // the byte-order mark the file began with, written back unchanged
    QByteArray encoding; // empty: the file is UTF-8 and `text` holds its bytes; otherwise the codec name
    QByteArray text;     // the document without its byte-order mark, as UTF-8
};

// Reads the settings file at `path`: no document when there is no file (a reader finds nothing in
// it, a writer has nothing to write into), a failure when there is one that cannot be used. With
// `exact`, a file that would not come back byte for byte from its decoded text (an encoding Qt
// does not know, bytes the code page does not define) fails.
Expected<std::optional<Document>> LoadDocument(const QString& path, bool exact);

// The document text in the file's own encoding, with its byte-order mark; none when a character
// cannot be stored in that encoding.
std::optional<QByteArray> EncodeDocument(const Document& doc, const QByteArray& text);

// A value as element text in UTF-8: markup characters escaped, a carriage return kept as a
// character reference, characters that a single-byte file cannot hold written as references.
// None when the value holds a character that XML cannot carry at all.
std::optional<QByteArray> ElementText(const QString& value, const QByteArray& encoding);

// One replacement in the document text.
struct Edit {
    size_t begin;
    size_t end;
    QByteArray replacement;
};

// The edit that makes `element` hold exactly `content` (already escaped) and nothing else.
// None when the element cannot be located in the text.
std::optional<Edit> ReplaceContent(const QByteArray& text, const pugi::xml_node& element, const QByteArray& content);

// The edit that adds `markup` after the last content of `element`. None when the element cannot
// be located in the text.
std::optional<Edit> AppendContent(const QByteArray& text, const pugi::xml_node& element, const QByteArray& markup);

} // namespace Settings
