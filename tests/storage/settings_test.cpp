// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <array>
#include <optional>
#include <sys/stat.h>

#include "storage/settings.h"
#include "storage/xmldepth.h"

using namespace Settings;

namespace {

// Builds a QString from UTF-8 bytes, for the test texts with letters outside ASCII.
QString Lit(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray Fixture(const char* name)
{
    // SETTINGS_FIXTURES is a folder path given by the build; on a missing fixture the test is
    // marked failed but goes on with empty bytes, so its comparisons fail too.
    QFile file(QStringLiteral(SETTINGS_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return file.readAll();
}

// A temporary data folder.
class SettingsFile : public ::testing::Test {
protected:
    QString Dir() const { return dir_.path(); }
    // Each test works in its own temporary folder, so no file is left over from another test.
    QString Path() const { return SettingsFilePath(Dir()); }

    // The default mode is 0644, the mode that PasswordRoundTripsAndTheFileBecomesOwnerOnly expects
    // to find before its first write.
    void Put(const QByteArray& bytes, QFileDevice::Permissions mode = QFileDevice::ReadOwner
                                          | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)
    {
        QFile file(Path());
        // An ASSERT in a void helper returns from the helper only; the calling test body goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        // The mode is set after writing and closing, so the file ends with exactly `mode` whatever
        // the umask was when it was made.
        ASSERT_TRUE(file.setPermissions(mode));
    }
    QByteArray Stored() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Permission bits with setuid, setgid and sticky; 0 when stat fails, as for a file that does
    // not exist.
    mode_t Mode() const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(Path()).constData(), &st) != 0)
            return 0;
        return st.st_mode & 07777;
    }
    // Takes a slash-separated element path such as "settings/connection/proxy"; "@name" as the
    // last step selects an attribute.
    QString Read(const char* path) const { return ReadSetting(Dir(), QString::fromLatin1(path)); }

    QTemporaryDir dir_;
};

// The two texts go in as given, not escaped, so a case can put any bytes there; the fixed match id
// shows that other elements are still read alongside.
QByteArray WithLanguageAndMatch(const QByteArray& language, const QByteArray& match)
{
    return "<?xml version=\"1.0\"?>\n<settings><language><default>" + language
        + "</default></language><match><default>" + match + "</default><id>m-17</id></match></settings>\n";
}

// `inner` wrapped in `levels` elements: a document that many levels deeper.
QByteArray Nested(const QByteArray& inner, int levels)
{
    // For example Nested("x", 2) gives "<a><a>x</a></a>".
    return QByteArray("<a>").repeated(levels) + inner + QByteArray("</a>").repeated(levels);
}

// Each `from` must occur exactly once, so every expected file comes from the original by edits
// that cannot hit the wrong place; the changes apply in order, each to the result of the one
// before.
QByteArray Replaced(QByteArray bytes, const std::vector<std::pair<QByteArray, QByteArray>>& changes)
{
    for (const auto& [from, to] : changes) {
        EXPECT_EQ(bytes.count(from), 1) << from.constData();
        bytes.replace(from, to);
    }
    return bytes;
}

} // namespace

TEST_F(SettingsFile, MissingFileReadsAsDefaultsAndCannotBeWritten)
{
    // With no settings file every reader falls back: language 0, match flag off, empty texts.
    EXPECT_EQ(ReadDefaultLanguage(Dir()), 0);
    EXPECT_FALSE(ReadMatchDefault(Dir()));
    for (const char* path : {"settings/match/id", "settings/connection/proxy", "settings/connection/timeout",
             "settings/connection/login", "settings/connection/passwd"})
        EXPECT_TRUE(Read(path).isEmpty()) << path;
    EXPECT_TRUE(ReadCourseStudentsFolder(Dir()).isEmpty());

    // Writing never creates the file: it fails with a message and the folder stays empty.
    const Expected<void> written = WriteConnectionSettings(Dir(), "1.2.3.4:80", "a", "secret", 1);
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsFile, StartingLanguageIsOneDigitFromZeroToFour)
{
    // Only a single digit from 0 to 4 is taken as it stands; 5, a leading zero, a sign, any space,
    // an empty text or a letter all give 0.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"3", 3}, {"4", 4}, {"5", 0}, {" 1", 0}, {"1 ", 0}, {"01", 0}, {"-1", 0}, {"", 0}, {"x", 0},
    };
    for (const auto& [text, language] : cases) {
        Put(WithLanguageAndMatch(text, "false"));
        EXPECT_EQ(ReadDefaultLanguage(Dir()), language) << '"' << text << '"';
    }
}

TEST_F(SettingsFile, MatchFlagIsTrueInAnyLetterCase)
{
    // Only the word true counts, in any letter case; space around it makes it false here, unlike
    // the autosend flag below.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"tRuE", true},
        {"yes", false}, {"1", false}, {" true", false}, {"false", false}, {"", false},
    };
    for (const auto& [text, flag] : cases) {
        Put(WithLanguageAndMatch("0", text));
        EXPECT_EQ(ReadMatchDefault(Dir()), flag) << '"' << text << '"';
    }
    // The match id of the same file is read alongside the flag.
    EXPECT_EQ(Read("settings/match/id"), "m-17");
}

TEST_F(SettingsFile, SendingEveryGameByItselfIsOffUnlessSet)
{
    EXPECT_FALSE(ReadAutoSend(Dir())); // no settings file
    ASSERT_TRUE(EnsureSettingsFile(Dir(), QStringLiteral("cs_CZ")));
    EXPECT_FALSE(ReadAutoSend(Dir())); // the file of a first start
    // Space and a line break around true are accepted here, as " TRUE\n" shows.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {" TRUE\n", true}, {"True", true},
        {"false", false}, {"1", false}, {"yes", false}, {"", false},
    };
    for (const auto& [text, on] : cases) {
        Put(QByteArray("<settings><connection><autosend>") + text + "</autosend></connection></settings>");
        EXPECT_EQ(ReadAutoSend(Dir()), on) << '"' << text << '"';
    }
    // An autosend element under match does not count; only the one under connection does.
    Put("<settings><match><autosend>true</autosend></match></settings>");
    EXPECT_FALSE(ReadAutoSend(Dir()));
}

TEST_F(SettingsFile, HighContrastIsOnlyAnExplicitTrueAndNewFilesLeaveItOut)
{
    // Only display/highcontrast holding true in any case turns it on; "1", an empty display
    // element and a highcontrast directly under settings all leave it off.
    const std::pair<const char*, bool> cases[] = {
        {"<display><highcontrast>true</highcontrast></display>", true},
        {"<display><highcontrast>TRUE</highcontrast></display>", true},
        {"<display><highcontrast>false</highcontrast></display>", false},
        {"<display><highcontrast>1</highcontrast></display>", false},
        {"<display/>", false},
        {"<highcontrast>true</highcontrast>", false},
    };
    for (const auto& [element, on] : cases) {
        Put(QByteArray("<settings>") + element + "</settings>");
        EXPECT_EQ(ReadHighContrast(Dir()), on) << element;
    }
    // A pupil's new file must not hide a PC-wide default: it has no such element at all.
    ASSERT_TRUE(QFile::remove(Path()));
    // Made anew after the remove, as on a pupil's first start.
    ASSERT_TRUE(EnsureSettingsFile(Dir(), "cs_CZ"));
    EXPECT_FALSE(ReadHighContrast(Dir()));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("highcontrast"));
}

TEST_F(SettingsFile, ReadSettingTakesTheWholeTextOfTheFirstSelectedElement)
{
    // The first id element gives all of its text: the CDATA section and the text of a child
    // element join in, and the entity is decoded; the second id is ignored and space-only content
    // is kept as it is.
    Put("<settings><id>ab<![CDATA[c<d]]><x>e</x>&amp;</id><id>second</id><w left='10'/><sp>  </sp></settings>");
    EXPECT_EQ(Read("settings/id"), "abc<de&");
    EXPECT_EQ(Read("settings/w/@left"), "10");
    EXPECT_EQ(Read("settings/sp"), "  ");
    // An unknown element, a path that cannot be parsed, an empty path and a text position past the
    // end all read as empty.
    for (const char* nothing : {"settings/none", "settings/[", "", "settings/id/text()[5]"})
        EXPECT_TRUE(Read(nothing).isEmpty()) << nothing;

    // One unclosed element makes the whole file unreadable, so even a value that appears in full
    // reads as empty and the language falls back to 0.
    Put("<settings><language><default>2</default></language"); // not well formed
    EXPECT_TRUE(Read("settings/language/default").isEmpty());
    EXPECT_EQ(ReadDefaultLanguage(Dir()), 0);
}

TEST_F(SettingsFile, WritingChangesOnlyTheConnectionTextsByteForByte)
{
    const QByteArray installed = Fixture("installed.ini");
    Put(installed);
    EXPECT_EQ(ReadDefaultLanguage(Dir()), 1);
    EXPECT_TRUE(ReadMatchDefault(Dir()));
    EXPECT_EQ(Read("settings/match/id"), Lit("Jaro & léto"));

    // Position 2 stores a time-out of 10, as the position table below shows.
    const Expected<void> written = WriteConnectionSettings(Dir(), "192.168.0.1:8080", "anna", "p&s<s>", 2);
    ASSERT_TRUE(written) << written.error().toStdString();
    // Only these four texts change: the empty login element is opened to hold its value, the
    // password is escaped, and the space inside the passwd tags stays.
    EXPECT_EQ(Stored(), Replaced(installed, {
                                                {"<proxy></proxy>", "<proxy>192.168.0.1:8080</proxy>"},
                                                {"<timeout>5</timeout>", "<timeout>10</timeout>"},
                                                {"<login/>", "<login>anna</login>"},
                                                {"<passwd >old</passwd >", "<passwd >p&amp;s&lt;s&gt;</passwd >"},
                                            }));
    EXPECT_EQ(Read("settings/connection/proxy"), "192.168.0.1:8080");
    EXPECT_EQ(Read("settings/connection/login"), "anna");
    EXPECT_EQ(Read("settings/connection/passwd"), "p&s<s>");
    EXPECT_EQ(Read("settings/connection/timeout"), "10");

    // Back to a direct connection: the texts are emptied, nothing else moves.
    const Expected<void> direct = WriteConnectionSettings(Dir(), "", "", "", 0);
    ASSERT_TRUE(direct) << direct.error().toStdString();
    // The proxy is emptied back to its installed empty form, so it lists no change; position 0
    // stores 1.
    EXPECT_EQ(Stored(), Replaced(installed, {
                                                {"<timeout>5</timeout>", "<timeout>1</timeout>"},
                                                {"<login/>", "<login></login>"},
                                                {"<passwd >old</passwd >", "<passwd ></passwd >"},
                                            }));
}

TEST_F(SettingsFile, TimeoutPositionsMapToMinutesAndOthersKeepTheStoredValue)
{
    // Positions 0 to 3 store 1, 5, 10 and 15; any other position keeps what the file held, which
    // in this fixture is 15.
    const std::pair<int16_t, const char*> cases[] = {
        {0, "1"}, {1, "5"}, {2, "10"}, {3, "15"}, {7, "15"}, {4, "15"}, {-1, "15"},
    };
    for (const auto& [position, stored] : cases) {
        Put(Fixture("no_login.ini"));
        ASSERT_TRUE(WriteConnectionSettings(Dir(), "", "", "", position));
        EXPECT_EQ(Read("settings/connection/timeout"), stored) << "position " << position;
    }
}

TEST_F(SettingsFile, MissingConnectionValuesAreAddedAtTheEndOfTheirParent)
{
    // This fixture has no login element but does hold a proxy, a time-out of 15 and an empty
    // passwd.
    const QByteArray original = Fixture("no_login.ini");
    Put(original);
    ASSERT_TRUE(WriteConnectionSettings(Dir(), "1.2.3.4:80", "bob", "secret", 0));
    // The missing login is placed right before the parent's closing tag, after the indentation
    // that already stood there.
    EXPECT_EQ(Stored(), Replaced(original, {
                                               {"10.0.0.1:3128", "1.2.3.4:80"},
                                               {"<timeout>15</timeout>", "<timeout>1</timeout>"},
                                               {"<passwd></passwd>\n  </connection>",
                                                   "<passwd>secret</passwd>\n  <login>bob</login></connection>"},
                                           }));

    // No connection at all (a first start's file, a file made by hand): the element is added
    // with its values, every other byte stays; a time-out position out of range adds none.
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    // No connection element at all: it is added before the closing settings tag with its three
    // values, indented; a self-closing settings element is opened to hold it, and a self-closing
    // connection is filled without indentation.
    const Case cases[] = {
        {"<settings>\n  <language>\n    <default>2</default>\n  </language>\n</settings>\n",
            "<settings>\n  <language>\n    <default>2</default>\n  </language>\n"
            "  <connection>\n    <proxy>5.6.7.8:9</proxy>\n    <login>a&amp;b</login>\n    <passwd>pw</passwd>\n"
            "  </connection>\n</settings>\n"},
        {"<settings/>", "<settings>  <connection>\n    <proxy>5.6.7.8:9</proxy>\n    <login>a&amp;b</login>\n"
                        "    <passwd>pw</passwd>\n  </connection>\n</settings>"},
        {"<settings><connection/></settings>",
            "<settings><connection><proxy>5.6.7.8:9</proxy><login>a&amp;b</login><passwd>pw</passwd></connection></settings>"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        // Position 9 is out of range, so no timeout element is added where none existed.
        ASSERT_TRUE(WriteConnectionSettings(Dir(), "5.6.7.8:9", "a&b", "pw", 9)) << c.before.constData();
        EXPECT_EQ(Stored(), c.after);
        // The escaped ampersand reads back as the plain character.
        EXPECT_EQ(Read("settings/connection/login"), "a&b");
    }
}

TEST_F(SettingsFile, StoredTextReplacesTheWholeContentOfItsElement)
{
    // The proxy holds a comment and a CDATA section that both look like its closing tag, plus an
    // attribute with "/>" in it; the whole content up to the real closing tag is replaced, and the
    // proxy outside connection is left alone.
    Put("<settings><connection>"
        "<proxy>a<!-- </proxy> --><b/><![CDATA[</proxy>]]><c d='/>'>x<e/></c>tail</proxy>"
        "<login><x></x></login><passwd>old</passwd>"
        "</connection><proxy>untouched</proxy></settings>");
    // Position 7 is out of range and the file has no time-out, so none is added.
    ASSERT_TRUE(WriteConnectionSettings(Dir(), "5.6.7.8:9", "me", "new", 7));
    EXPECT_EQ(Stored(), "<settings><connection>"
                        "<proxy>5.6.7.8:9</proxy>"
                        "<login>me</login><passwd>new</passwd>"
                        "</connection><proxy>untouched</proxy></settings>");
}

TEST_F(SettingsFile, FailedWriteLeavesTheFileAsItWas)
{
    // An unclosed document, a root other than settings, and a document nested MaxXmlDepth levels
    // below settings.
    const QByteArray cases[] = {
        "<settings><connection><proxy></proxy></connection>", // not well formed
        "<other><connection><proxy></proxy></connection></other>",
        "<settings><connection><proxy></proxy></connection>" + Nested("", MaxXmlDepth) + "</settings>", // too deep
    };
    for (const QByteArray& bytes : cases) {
        Put(bytes);
        // The mode is taken before the write, so a failed write must change neither the bytes nor
        // the mode, while a successful one makes the file 0600.
        const mode_t before = Mode();
        const Expected<void> written = WriteConnectionSettings(Dir(), "1.2.3.4:80", "bob", "Sup3rSecret", 1);
        ASSERT_FALSE(written) << bytes.constData();
        EXPECT_FALSE(written.error().isEmpty());
        EXPECT_FALSE(written.error().contains("Sup3rSecret")); // a stored value never appears in a message
        EXPECT_EQ(Stored(), bytes);
        EXPECT_EQ(Mode(), before);
    }
}

TEST_F(SettingsFile, PasswordRoundTripsAndTheFileBecomesOwnerOnly)
{
    // Written 0644 by Put, so the change to owner-only below comes from the write.
    Put(Fixture("installed.ini"));
    ASSERT_EQ(Mode(), mode_t(0644));
    // Quotes, markup, a CDATA end, non-Latin letters, surrounding spaces, a tab, an entity-like
    // text, an empty text and a CR LF: each must come back exactly as given.
    const QString passwords[] = {
        Lit("  p\"a's&<w>]]>ö€ 日本\t"),
        "&amp;",
        "",
        Lit("\r\nline"),
    };
    for (const QString& password : passwords) {
        const Expected<void> written = WriteConnectionSettings(Dir(), "10.1.1.1:3128", Lit("Šárka"), password, 1);
        ASSERT_TRUE(written) << written.error().toStdString();
        EXPECT_EQ(Read("settings/connection/passwd"), password);
        EXPECT_EQ(Read("settings/connection/login"), Lit("Šárka"));
        // Every successful write leaves the file 0600, whatever mode it had before.
        EXPECT_EQ(Mode(), mode_t(0600));
    }
    EXPECT_FALSE(WriteConnectionSettings(Dir(), "", "", QString(QChar(7)), 1)); // XML cannot carry it
}

TEST_F(SettingsFile, OtherEncodingsAreKeptAsFound)
{
    // The installed file re-encoded, its declaration saying so.
    struct Case {
        const char* encoding;
        QByteArray bom;
    };
    // UTF-8 and UTF-16 with their byte order marks, UTF-16 big endian with no mark so only the
    // declaration tells it, and a single-byte code page.
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBF"},
        {"UTF-16LE", "\xFF\xFE"},
        {"UTF-16BE", "\xFE\xFF"},
        {"UTF-16BE", ""},
        {"ISO-8859-2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Only the encoding name in the declaration changes; the rest of the installed text stays
        // the same.
        const QString text = QString::fromUtf8(Fixture("installed.ini"))
                                 .replace("encoding='UTF-8'", QStringLiteral("encoding='%1'").arg(c.encoding));
        // Puts the byte order mark, if any, ahead of the text encoded by name.
        auto encode = [&c](const QString& s) { return c.bom + QStringEncoder(c.encoding).encode(s); };
        Put(encode(text));
        EXPECT_EQ(Read("settings/match/id"), Lit("Jaro & léto"));

        // Position 3 stores a time-out of 15.
        ASSERT_TRUE(WriteConnectionSettings(Dir(), "1.2.3.4:80", Lit("Łucja"), Lit("ž€"), 3));
        QString expected = text;
        // ISO-8859-2 has no euro sign, so it is written as a numeric character reference; the
        // other encodings carry it directly.
        expected.replace("<proxy></proxy>", "<proxy>1.2.3.4:80</proxy>")
            .replace("<timeout>5</timeout>", "<timeout>15</timeout>")
            .replace("<login/>", Lit("<login>Łucja</login>"))
            .replace("<passwd >old</passwd >", c.encoding == QByteArray("ISO-8859-2") ? Lit("<passwd >ž&#8364;</passwd >")
                                                                                      : Lit("<passwd >ž€</passwd >"));
        // The whole file is written back in its own encoding, with the same byte order mark or
        // none.
        EXPECT_EQ(Stored(), encode(expected));
        EXPECT_EQ(Read("settings/connection/passwd"), Lit("ž€"));
        EXPECT_EQ(Read("settings/connection/login"), Lit("Łucja"));
    }
}

TEST_F(SettingsFile, DeclarationNamesTheEncodingInAnyOfItsForms)
{
    // The body is ISO-8859-2: read as UTF-8 the name would not come out.
    const std::pair<const char*, bool> declarations[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>", true},
        {"<?xml encoding = 'iso-8859-2' version='1.0'?>", true},
        {"<?xml\tversion='1.0'\r\n  encoding=\n'ISO-8859-2' standalone='yes'?>", true},
        {"<?xml version='1.0' encodingx='UTF-8' encoding='ISO-8859-2'?>", true},
        {"<?xml version='1.0' encoding=\"ISO-8859-2'?>", false}, // quotes that do not pair
        {"<?xml version='1.0'?><!-- encoding='ISO-8859-2' -->", false}, // past the declaration
        {"<?xmlencoding='ISO-8859-2'?>", false},
        {"<?xml version='1.0' encoding='-ISO-8859-2'?>", false}, // a name starts with a letter
        {" <?xml version='1.0' encoding='ISO-8859-2'?>", false},
    };
    for (const auto& [declaration, declared] : declarations) {
        SCOPED_TRACE(declaration);
        // The match id is written in ISO-8859-2 bytes, so it reads correctly only if the declared
        // encoding is used.
        Put(QByteArray(declaration) + "\n<settings><match><id>"
            + QStringEncoder("ISO-8859-2").encode(Lit("Žluť")) + "</id></match></settings>\n");
        EXPECT_EQ(Read("settings/match/id") == Lit("Žluť"), declared);
    }
}

TEST_F(SettingsFile, SingleByteCodePageOfAWindowsInstall)
{
    const QByteArray original = Fixture("windows1250.ini");
    Put(original);
    EXPECT_EQ(Read("settings/match/id"), Lit("Žáci školy Łódź"));
    EXPECT_EQ(Read("settings/connection/login"), Lit("Šárka"));

    // A letter that windows-1250 cannot hold is written as a character reference, and every other
    // byte of the file stays.
    ASSERT_TRUE(WriteConnectionSettings(Dir(), "", Lit("Řehoř"), Lit("heslo ťě 日"), 0));
    QStringEncoder cp1250("windows-1250");
    const QByteArray expected = Replaced(original, {
                                                       {cp1250.encode(Lit("<login>Šárka</login>")),
                                                           cp1250.encode(Lit("<login>Řehoř</login>"))},
                                                       {"<passwd></passwd>",
                                                           cp1250.encode(Lit("<passwd>heslo ťě &#26085;</passwd>"))},
                                                   });
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Read("settings/connection/passwd"), Lit("heslo ťě 日"));
}

TEST_F(SettingsFile, DefaultFileFollowsTheLocaleAndIsWrittenOnce)
{
    // The language part of the locale decides and an encoding suffix is ignored; "csb_PL" gives 4,
    // so the language code must match as a whole and not by its first letters.
    const std::pair<const char*, int> locales[] = {
        {"cs_CZ", 0}, {"de_AT", 1}, {"de", 1}, {"pl_PL.UTF-8", 2}, {"sk_SK", 3},
        {"en_GB", 4}, {"fr_FR", 4}, {"C", 4}, {"", 4}, {"csb_PL", 4},
    };
    for (const auto& [locale, language] : locales) {
        QTemporaryDir parent;
        // Neither "a" nor "Data" exists yet; both are made.
        const QString data = parent.filePath("a/Data"); // the folder is made too
        ASSERT_TRUE(EnsureSettingsFile(data, locale));
        EXPECT_EQ(ReadDefaultLanguage(data), language) << locale;
    }

    const QString data = Dir() + "/Data";
    ASSERT_TRUE(EnsureSettingsFile(data, "sk_SK"));
    const QString path = SettingsFilePath(data);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // A new settings file is owner-only from the start.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_FALSE(ReadMatchDefault(data));
    EXPECT_TRUE(ReadSetting(data, "settings/match/id").isEmpty());
    EXPECT_FALSE(FindSetting(data, "settings/connection/proxy")); // unset: the PC's would show through
    EXPECT_FALSE(FindSetting(data, "settings/connection/timeout"));
    EXPECT_TRUE(ReadCourseStudentsFolder(data).isEmpty());

    // Written once: a later start with another locale keeps the file and what was stored in it.
    ASSERT_TRUE(WriteConnectionSettings(data, "10.0.0.2:8080", "eva", "pw", 1));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    file.close();
    // A later start with another locale leaves the file alone and returns success.
    ASSERT_TRUE(EnsureSettingsFile(data, "de_DE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    // Still the Slovak language written first, not the one of the new locale.
    EXPECT_EQ(ReadDefaultLanguage(data), 3);
    EXPECT_EQ(ReadSetting(data, "settings/connection/passwd"), "pw");
}

TEST_F(SettingsFile, AnExistingFileIsNeverReplacedByTheDefault)
{
    // A file that is not even XML is kept as it is and still counts as present.
    Put("not xml at all");
    EXPECT_TRUE(EnsureSettingsFile(Dir(), "cs_CZ"));
    EXPECT_EQ(Stored(), "not xml at all");
}

TEST_F(SettingsFile, CourseStudentsFolder)
{
    Put(Fixture("installed.ini"));
    // The installed value comes back as a cleaned absolute path beside the data folder.
    EXPECT_EQ(ReadCourseStudentsFolder(Dir()), QDir::cleanPath(Dir() + "/../Students"));

    // Whitespace around the folder, line breaks included, is trimmed.
    Put("<settings><course><students>\n  /srv/course/students  \n</students></course></settings>");
    EXPECT_EQ(ReadCourseStudentsFolder(Dir()), "/srv/course/students");

    // A value of spaces only reads as no folder.
    Put("<settings><course><students>   </students></course></settings>");
    EXPECT_TRUE(ReadCourseStudentsFolder(Dir()).isEmpty());
}

TEST_F(SettingsFile, AnOverLargeFileReadsAsDefaultsAndIsNeverWritten)
{
    // The same settings, padded with a comment to just under and just over the limit.
    const QByteArray settings = Fixture("installed.ini");
    // Fills a comment so the whole text is exactly `size` bytes: the settings, "<!--", as many x
    // as are left, then "-->" and a line break.
    const auto padded = [&](qint64 size) {
        const QByteArray open = "<!--";
        const QByteArray close = "-->\n";
        return settings + open + QByteArray(size - settings.size() - open.size() - close.size(), 'x') + close;
    };
    ASSERT_EQ(padded(MaxFileBytes).size(), MaxFileBytes);

    // A file of exactly MaxFileBytes is still read in full.
    Put(padded(MaxFileBytes));
    const int16_t language = ReadDefaultLanguage(Dir());
    ASSERT_NE(language, 0);
    // ReadSettings answers each path in the order given.
    EXPECT_EQ(ReadSettings(Dir(), {"settings/match/id", "settings/language/default"}),
        (QStringList {Read("settings/match/id"), QString::number(language)}));

    // One byte over the limit: every value reads as its default and writing fails, leaving the
    // file untouched.
    const QByteArray tooLarge = padded(MaxFileBytes + 1);
    Put(tooLarge);
    EXPECT_EQ(ReadDefaultLanguage(Dir()), 0);
    EXPECT_TRUE(Read("settings/connection/timeout").isEmpty());
    EXPECT_EQ(ReadSettings(Dir(), {"settings/match/id", "settings/language/default"}), (QStringList {"", ""}));
    const Expected<void> written = WriteConnectionSettings(Dir(), "1.2.3.4:80", "a", "secret", 1);
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_EQ(Stored(), tooLarge);
}

namespace {

// A PC's settings file in XDG_CONFIG_DIRS and a pupil's data folder beside it.
class PcSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the value and whether it was set are kept, so TearDown can restore an unset
        // variable as unset rather than as empty.
        saved_ = qgetenv("XDG_CONFIG_DIRS");
        hadSaved_ = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
        // Only the temporary config folder is searched, so files of the machine running the test
        // cannot show through.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Xdg()));
        ASSERT_TRUE(QDir().mkpath(Xdg() + "/brickwall"));
        ASSERT_TRUE(QDir().mkpath(Data()));
    }
    void TearDown() override
    {
        if (hadSaved_)
            qputenv("XDG_CONFIG_DIRS", saved_);
        else
            qunsetenv("XDG_CONFIG_DIRS");
    }
    QString Xdg() const { return root_.filePath("xdg"); }
    // The PC's file is brickwall/Game.ini under a config folder.
    QString PcFile() const { return Xdg() + "/brickwall/Game.ini"; }
    QString Data() const { return root_.filePath("data"); }

    // ASSERT inside these static helpers returns from the helper only.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root_;
    QByteArray saved_;
    bool hadSaved_ = false;
};

// Its values match the pc array below; the future element, which no reader here knows by name,
// shows that any element falls through from the PC's file.
const QByteArray PcFileText = "<?xml version='1.0'?>\n<settings>\n"
                              "  <language><default>3</default></language>\n"
                              "  <connection><server>http://results.school.example</server>"
                              "<proxy>10.0.0.9:3128</proxy><timeout>5</timeout><login>skola</login>"
                              "<passwd>pc-heslo</passwd></connection>\n"
                              "  <course><students>students</students></course>\n"
                              "  <results><folder>/srv/brickwall/results</folder></results>\n"
                              "  <future><element>pc</element></future>\n"
                              "</settings>\n";

} // namespace

// What a pupil's game reads from the two files: the pupil's value when the pupil's file holds the
// element, the PC's otherwise, for any element; a PC's file that cannot be used reads as absent,
// with one line on stderr, and so does a pupil's file.
TEST_F(PcSettings, EffectiveValuesFromThePcsFileUnderThePupilsFile)
{
    // None: no pupil file; FirstStart: made by EnsureSettingsFile inside the case; Given:
    // pupilText written as the file.
    enum PupilFile { None, FirstStart, Given };
    struct Case {
        const char* what;
        std::optional<QByteArray> pc; // none: no PC file; "\x01dir": a folder in its place
        PupilFile pupil;
        QByteArray pupilText;
        // language, server, proxy, timeout, login, passwd, future element
        std::array<const char*, 7> values;
        bool fromPcFolder; // the course and results folders are the PC's
        const char* warning; // the stderr line holds this; empty: no line
    };
    // Language 0 and every text empty: what is read with no usable file at all.
    const std::array<const char*, 7> none{"0", "", "", "", "", "", ""};
    const std::array<const char*, 7> pc{"3", "http://results.school.example", "10.0.0.9:3128", "5", "skola", "pc-heslo", "pc"};
    // The value itself nested 100000 deep: some 700 KB, under the size limit.
    const auto deep = [](const char* value) {
        return "<settings><language><default>" + Nested(value, 100000) + "</default></language></settings>";
    };
    // PcFileText plus a comment of MaxFileBytes filler, which is surely over the limit.
    const QByteArray overLarge = PcFileText + "<!--" + QByteArray(MaxFileBytes, 'x') + "-->";
    // In the fourth case an empty proxy and an empty future element still hide the PC's values: an
    // element that is present wins even when it holds nothing; a pupil's file too deep to read
    // gives the PC's values in full.
    const Case cases[] = {
        {"no file at all", std::nullopt, None, {}, none, false, ""},
        {"the PC's file alone", PcFileText, None, {}, pc, true, ""},
        {"a first start under the PC's file", PcFileText, FirstStart, {}, pc, true, ""},
        {"the pupil's elements win one by one", PcFileText, Given,
            "<settings><language><default>1</default></language>"
            "<connection><proxy></proxy><login>jana</login></connection><future><element/></future></settings>",
            {"1", "http://results.school.example", "", "5", "jana", "pc-heslo", ""}, true, ""},
        {"a PC's file over the size limit", overLarge, Given, "<settings><match><id>x</id></match></settings>", none,
            false, "larger than 1048576 bytes"},
        {"a folder in place of the PC's file", QByteArray("\x01"), None, {}, none, false, "cannot be read"},
        {"a PC's file that is no XML", QByteArray("<settings><language>"), None, {}, none, false, "not a readable XML document"},
        {"a PC's file nested 100000 deep", deep("3"), None, {}, none, false, "nested more than 64 levels deep"},
        {"a pupil's file nested 100000 deep over the PC's", PcFileText, Given,
            deep("1"), pc, true,
            "nested more than 64 levels deep"},
        {"a pupil's file at the depth limit", std::nullopt, Given,
            "<settings><language><default>2</default></language>" + Nested("", MaxXmlDepth - 1) + "</settings>",
            {"2", "", "", "", "", "", ""}, false, ""},
        {"a pupil's file one level past it", PcFileText, Given,
            "<settings><language><default>2</default></language>" + Nested("", MaxXmlDepth) + "</settings>", pc,
            true, "nested more than 64 levels deep"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own: a warning already given for a file is not given again.
        const QString data = root_.filePath(QStringLiteral("data%1").arg(++number));
        // Both a file and a folder from the previous case are cleared before this one sets its
        // own.
        QFile::remove(PcFile());
        QDir(PcFile()).removeRecursively();
                // The marker value asks for a folder in place of the PC's file.
                if (c.pc == QByteArray("\x01"))
            ASSERT_TRUE(QDir().mkpath(PcFile()));
        else if (c.pc)
            Write(PcFile(), *c.pc);
        ASSERT_TRUE(QDir().mkpath(data));
        if (c.pupil == Given)
            Write(SettingsFilePath(data), c.pupilText);

        // The capture spans the first start and every read, so a warning printed by any of them is
        // counted.
        testing::internal::CaptureStderr();
        if (c.pupil == FirstStart) {
            ASSERT_TRUE(EnsureSettingsFile(data, "pl_PL"));
        }
        const QStringList read = ReadSettings(data,
            {"settings/connection/server", "settings/connection/proxy", "settings/connection/timeout",
                "settings/connection/login", "settings/connection/passwd", "settings/future/element"});
        // The language comes first, then the six texts in the order they were asked for.
        const QStringList values = QStringList{QString::number(ReadDefaultLanguage(data))} + read;
        const QString students = ReadCourseStudentsFolder(data);
        const QString results = ReadSharedResultsFolder(data);
        const QString warnings = QString::fromStdString(testing::internal::GetCapturedStderr());

        // value() gives an empty string past the end of the list, so a short list fails the
        // comparison instead of reading out of range.
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(values.value(qsizetype(i)), QString::fromUtf8(c.values[i])) << "value " << i;
        // The PC's relative "students" is resolved against the folder holding the PC's file.
        EXPECT_EQ(students, c.fromPcFolder ? Xdg() + "/brickwall/students" : QString());
        EXPECT_EQ(results, c.fromPcFolder ? QStringLiteral("/srv/brickwall/results") : QString());
        if (*c.warning) {
            EXPECT_EQ(warnings.count(u'\n'), 1) << warnings.toStdString(); // once, however often it is read
            EXPECT_TRUE(warnings.startsWith("brickwall: ")) << warnings.toStdString();
            EXPECT_TRUE(warnings.contains(QLatin1String(c.warning))) << warnings.toStdString();
            EXPECT_FALSE(warnings.contains("pc-heslo")); // what a file holds is never told
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
        }
    }
}

TEST_F(PcSettings, ThePcsFileIsTheFirstInTheConfigFolders)
{
    // A second config folder holding its own file, to see which one is taken.
    const QString second = root_.filePath("second");
    ASSERT_TRUE(QDir().mkpath(second + "/brickwall"));
    Write(second + "/brickwall/Game.ini", "<settings><match><id>second</id></match></settings>");
    const QString empty = root_.filePath("empty");
    struct Case {
        QString dirs;
        QString file;
    };
    // The first folder in the list that holds brickwall/Game.ini wins; relative and empty entries
    // are passed over, a trailing slash changes nothing, and with no file anywhere the path is
    // empty.
    const Case cases[] = {
        {empty + ":" + second, second + "/brickwall/Game.ini"},
        {"relative:" + empty + "::" + second + "/", second + "/brickwall/Game.ini"}, // relative entries are skipped
        {Xdg() + ":" + second, PcFile()},
        {empty, ""},
    };
    Write(PcFile(), "<settings><match><id>first</id></match></settings>");
    for (const Case& c : cases) {
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(c.dirs));
        // Both sides are cleaned, so double or trailing slashes in the list do not decide the
        // result.
        EXPECT_EQ(QDir::cleanPath(SystemSettingsFilePath()), QDir::cleanPath(c.file)) << c.dirs.toStdString();
    }
    // Back to a list where the first folder holds a file, so the read below goes through the PC's
    // file.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Xdg() + ":" + second));
    // The data folder has no pupil's file, so the value comes from the first PC file.
    EXPECT_EQ(ReadSetting(Data(), "settings/match/id"), "first");
}

// One action reads the files once: what a snapshot has read stays its answer, whatever happens to
// the files afterwards; a new snapshot reads them again.
TEST_F(PcSettings, ASnapshotKeepsTheFilesAsItReadThem)
{
    Write(PcFile(), PcFileText);
    Write(SettingsFilePath(Data()), "<settings><match><id>pupil</id></match></settings>");
    // Load reads both files at this point; later reads of the snapshot use that copy.
    const Snapshot settings = Snapshot::Load(Data());
    EXPECT_EQ(settings.Read(QStringLiteral("settings/connection/login")), "skola"); // the PC's file is read now

    Write(SettingsFilePath(Data()), "<settings><match><id>changed</id></match>"
                                    "<connection><login>jana</login></connection></settings>");
    Write(PcFile(), "<settings><connection><timeout>15</timeout></connection></settings>");
    EXPECT_EQ(settings.Read(QStringLiteral("settings/match/id")), "pupil");
    EXPECT_EQ(settings.Read(QStringLiteral("settings/connection/login")), "skola");
    EXPECT_EQ(settings.Read(QStringLiteral("settings/connection/timeout")), "5");
    EXPECT_EQ(settings.CourseStudentsFolder(), Xdg() + "/brickwall/students");

    // Each new Load reads the files again and sees both changes.
    EXPECT_EQ(Snapshot::Load(Data()).Read(QStringLiteral("settings/connection/login")), "jana");
    EXPECT_EQ(Snapshot::Load(Data()).Read(QStringLiteral("settings/connection/timeout")), "15");
}

// The connection window writes the pupil's own file; the PC's file is only ever read.
TEST_F(PcSettings, APupilsChoiceGoesToThePupilsFileOnly)
{
    Write(PcFile(), PcFileText);
    ASSERT_TRUE(EnsureSettingsFile(Data(), "pl_PL"));
    EXPECT_FALSE(Bytes(SettingsFilePath(Data())).contains("language")); // the PC names one
    EXPECT_EQ(ReadSetting(Data(), "settings/connection/proxy"), "10.0.0.9:3128");

    // Position 2 stores 10; the empty proxy and password go into the pupil's file and hide the
    // PC's, while the server, which is not written, still comes from the PC.
    ASSERT_TRUE(WriteConnectionSettings(Data(), "", "", "", 2));
    // The PC's file is byte for byte as it was written.
    EXPECT_EQ(Bytes(PcFile()), PcFileText);
    EXPECT_EQ(ReadSettings(Data(), {"settings/connection/proxy", "settings/connection/timeout",
                                       "settings/connection/passwd", "settings/connection/server"}),
        (QStringList{"", "10", "", "http://results.school.example"}));

    // Without a starting language from the PC, the first start keeps the locale's.
    QFile::remove(PcFile());
    const QString other = root_.filePath("other");
    // A data folder that does not exist yet, with no PC's file to supply a language.
    ASSERT_TRUE(EnsureSettingsFile(other, "pl_PL"));
    // The language of pl_PL is 2, so the locale decided it.
    EXPECT_EQ(ReadDefaultLanguage(other), 2);
}
