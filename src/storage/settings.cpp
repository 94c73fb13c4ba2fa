// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/settings.h"

#include "platform/logging.h"
#include "storage/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "storage/settingsdocument.h"
#include "storage/xmldepth.h"

namespace Settings {
namespace {

constexpr unsigned ReadFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// Says once per run what is wrong with a settings file that is not used, never what it holds.
void WarnOnce(const QString& path, const QString& reason)
{
    static QMutex mutex;
    static QSet<QString> told;
    const QString line = QStringLiteral("brickwall: %1 is not used: %2").arg(QDir::toNativeSeparators(path), reason);
    const QMutexLocker locker(&mutex);
    if (told.contains(line))
        return;
    told.insert(line);
    qCWarning(lcSettings).noquote() << line;
}

// One settings file, parsed for reading. `folder` is where a relative folder it names starts.
struct Layer {
    pugi::xml_document xml;
    QString folder;
    bool used = false;
};

// Reads the file at `path` into `layer`. A file that is not there is simply absent; any other
// failure leaves the layer unused with one line on stderr.
void LoadLayer(const QString& path, const QString& folder, Layer& layer)
{
    if (path.isEmpty())
        return;
    const Expected<std::optional<Document>> loaded = LoadDocument(path, false);
    if (!loaded)
        WarnOnce(path, loaded.error());
    if (!loaded || !*loaded)
        return;
    const std::optional<Document>& doc = *loaded;
    const pugi::xml_parse_result parsed
        = layer.xml.load_buffer(doc->text.constData(), size_t(doc->text.size()), ReadFlags, pugi::encoding_utf8);
    if (!parsed) {
        WarnOnce(path, QStringLiteral("not a readable XML document (%1)").arg(QString::fromUtf8(parsed.description())));
        return;
    }
    if (XmlDepth(layer.xml) > MaxXmlDepth) {
        WarnOnce(path, QStringLiteral("nested more than %1 levels deep").arg(MaxXmlDepth));
        return;
    }
    layer.folder = folder;
    layer.used = true;
}

// The concatenated text of a node and its descendants, in document order. Walked without
// recursion: the depth check above is not the only thing that keeps the stack safe.
std::string TextOf(const pugi::xml_node& top)
{
    std::string out;
    pugi::xml_node node = top;
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            out += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling())
            node = node.parent();
        if (!node || node == top)
            break;
        node = node.next_sibling();
    }
    return out;
}

// The text of the first node that the path selects; none on an invalid path or no node.
std::optional<QString> SelectedText(const pugi::xml_document& xml, const QString& path)
{
    try {
        const pugi::xpath_node selected = xml.select_node(path.toUtf8().constData());
        if (selected.attribute())
            return QString::fromUtf8(selected.attribute().value());
        if (!selected.node())
            return std::nullopt;
        return QString::fromStdString(TextOf(selected.node()));
    } catch (const std::exception&) {
        // An invalid path (pugi::xpath_exception) or no memory: nothing to read.
        return std::nullopt;
    }
}

// A value found and the folder of the file it was found in.
struct Found {
    QString text;
    QString folder;
};

// The pupil's file over the PC's, path by path: the first of them that holds the element gives
// its text, so every element, whatever a later version adds, has the PC's value as its default.
// The PC's file is read only when the pupil's lacks a value.
std::optional<Found> Lookup(const Layer& pupil, std::optional<Layer>& pc, const QString& path)
{
    std::optional<QString> text;
    if (pupil.used && (text = SelectedText(pupil.xml, path)))
        return Found{*text, pupil.folder};
    if (!pc) {
        pc.emplace();
        const QString pcPath = SystemSettingsFilePath();
        LoadLayer(pcPath, QFileInfo(pcPath).absolutePath(), *pc);
    }
    if (pc->used && (text = SelectedText(pc->xml, path)))
        return Found{*text, pc->folder};
    return std::nullopt;
}

// Replaces the file with `bytes` (written aside, then renamed over it), owner-only.
Expected<void> SaveOwnerOnly(const QString& path, const QByteArray& bytes)
{
    const Expected<void> written = WriteAtomically(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!written)
        return Unexpected(QStringLiteral("The settings file cannot be written: %1").arg(written.error()));
    return {};
}

// What a pupil's first start writes: only the starting language of the pupil's locale, and that
// only when the PC's file names none. Everything else stays unset, so that the PC's values hold
// until the pupil chooses otherwise.
QByteArray DefaultDocument(std::optional<int16_t> language)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    if (language)
        text += "  <language>\n    <default>" + QByteArray::number(*language) + "</default>\n  </language>\n";
    return text + "</settings>\n";
}

constexpr std::array<const char*, 4> ConnectionNames{"proxy", "timeout", "login", "passwd"};

// Parses a file about to be written into `xml`, or says why it cannot be written.
Expected<void> ParseForWriting(const Document& doc, pugi::xml_document& xml)
{
    const QString unreadable = QStringLiteral("The settings file is not a readable XML document.");
    // pugixml reports no memory by throwing: stopped here, where it is a file that cannot be written.
    try {
        if (!xml.load_buffer(doc.text.constData(), size_t(doc.text.size()), pugi::parse_default, pugi::encoding_utf8))
            return Unexpected(unreadable);
    } catch (const std::exception&) {
        return Unexpected(unreadable);
    }
    if (XmlDepth(xml) > MaxXmlDepth)
        return Unexpected(QStringLiteral("The settings file is nested more than %1 levels deep.").arg(MaxXmlDepth));
    if (!xml.child("settings"))
        return Unexpected(QStringLiteral("The settings file has no settings element."));
    return {};
}

// The pupil's settings file about to be written, parsed into `xml`, or why it cannot be written.
Expected<Document> LoadForWriting(const QString& path, pugi::xml_document& xml)
{
    Expected<std::optional<Document>> loaded = LoadDocument(path, true);
    if (!loaded)
        return Unexpected(loaded.error());
    if (!*loaded)
        return Unexpected(QStringLiteral("The settings file does not exist."));
    if (const Expected<void> parsed = ParseForWriting(**loaded, xml); !parsed)
        return Unexpected(parsed.error());
    return **std::move(loaded);
}

} // namespace

struct Snapshot::Files {
    Layer pupil;
    // Read at the first value the pupil's file lacks.
    std::optional<Layer> pc;
};

QString SettingsFilePath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(FileName));
}

QString SystemSettingsFilePath()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        // Relative entries are not valid there and are skipped, as the XDG rules ask.
        if (QDir::isRelativePath(dir))
            continue;
        const QString path = QDir(dir).filePath(QStringLiteral("brickwall/") + QLatin1String(FileName));
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            return path;
    }
    return {};
}

Snapshot::Snapshot(std::shared_ptr<Files> files)
    : files_(std::move(files))
{
}

Snapshot Snapshot::Load(const QString& dataDir)
{
    auto files = std::make_shared<Files>();
    LoadLayer(SettingsFilePath(dataDir), dataDir, files->pupil);
    return Snapshot(std::move(files));
}

std::optional<QString> Snapshot::Find(const QString& path) const
{
    const std::optional<Found> found = Lookup(files_->pupil, files_->pc, path);
    if (!found)
        return std::nullopt;
    return found->text;
}

QString Snapshot::Read(const QString& path) const
{
    return Find(path).value_or(QString());
}

QStringList Snapshot::Read(const QStringList& paths) const
{
    QStringList values;
    for (const QString& path : paths)
        values << Read(path);
    return values;
}

int16_t Snapshot::DefaultLanguage() const
{
    const QString text = Read(QStringLiteral("settings/language/default"));
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'4')
        return int16_t(text[0].unicode() - u'0');
    return 0;
}

bool Snapshot::MatchDefault() const
{
    return IsMatchFlag(Read(QStringLiteral("settings/match/default")));
}

bool Snapshot::AutoSend() const
{
    return IsMatchFlag(Read(QStringLiteral("settings/connection/autosend")).trimmed());
}

bool Snapshot::HighContrast() const
{
    return IsMatchFlag(Read(QStringLiteral("settings/display/highcontrast")));
}

// A folder named by a setting, blanks around it removed; a relative one starts at the folder of
// the file that names it. Empty when not set.
QString Snapshot::Folder(const char* path) const
{
    const std::optional<Found> found = Lookup(files_->pupil, files_->pc, QLatin1String(path));
    const QString folder = found ? found->text.trimmed() : QString();
    if (folder.isEmpty())
        return {};
    return QDir::cleanPath(QDir(found->folder).absoluteFilePath(folder));
}

QString Snapshot::CourseStudentsFolder() const
{
    return Folder("settings/course/students");
}

QString Snapshot::SharedResultsFolder() const
{
    return Folder("settings/results/folder");
}

QString ReadSetting(const QString& dataDir, const QString& path)
{
    return Snapshot::Load(dataDir).Read(path);
}

QStringList ReadSettings(const QString& dataDir, const QStringList& paths)
{
    return Snapshot::Load(dataDir).Read(paths);
}

std::optional<QString> FindSetting(const QString& dataDir, const QString& path)
{
    return Snapshot::Load(dataDir).Find(path);
}

int16_t ReadDefaultLanguage(const QString& dataDir)
{
    return Snapshot::Load(dataDir).DefaultLanguage();
}

bool ReadMatchDefault(const QString& dataDir)
{
    return Snapshot::Load(dataDir).MatchDefault();
}

bool ReadAutoSend(const QString& dataDir)
{
    return Snapshot::Load(dataDir).AutoSend();
}

bool ReadHighContrast(const QString& dataDir)
{
    return Snapshot::Load(dataDir).HighContrast();
}

bool IsMatchFlag(const QString& text)
{
    return text.toLower() == QStringLiteral("true");
}

Expected<void> WriteConnectionSettings(const QString& dataDir, const QString& proxy, const QString& login,
    const QString& password, int16_t timeoutPosition)
{
    pugi::xml_document xml;
    const Expected<Document> doc = LoadForWriting(SettingsFilePath(dataDir), xml);
    if (!doc)
        return Unexpected(doc.error());

    static const std::array<const char*, 4> timeouts{"1", "5", "10", "15"};
    const auto valueOf = [&](std::string_view name) -> std::optional<QString> {
        if (name == "proxy")
            return proxy;
        if (name == "login")
            return login;
        if (name == "passwd")
            return password;
        if (name == "timeout" && timeoutPosition >= 0 && timeoutPosition < int16_t(timeouts.size()))
            return QString::fromLatin1(timeouts[size_t(timeoutPosition)]);
        return std::nullopt;
    };

    const pugi::xml_node settings = xml.child("settings");
    const pugi::xml_node connection = settings.child("connection");
    std::vector<Edit> edits;
    std::array<bool, ConnectionNames.size()> present{};
    for (const pugi::xml_node& child : connection.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        for (size_t i = 0; i < ConnectionNames.size(); ++i)
            present[i] = present[i] || name == ConnectionNames[i];
        const std::optional<QString> value = valueOf(name);
        if (!value)
            continue;
        const std::optional<QByteArray> content = ElementText(*value, doc->encoding);
        if (!content)
            return Unexpected(QStringLiteral("The %1 holds a character that the settings file cannot store.")
                            .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        std::optional<Edit> edit = ReplaceContent(doc->text, child, *content);
        if (!edit)
            return Unexpected(QStringLiteral("The settings file's connection element cannot be located."));
        edits.push_back(std::move(*edit));
    }

    // A file made at the first start, or by hand, may lack the connection or some of its values:
    // they are added, so that what the pupil chose is kept in the pupil's own file.
    const QByteArray indent = connection ? QByteArray() : QByteArray("\n    ");
    QByteArray added;
    for (size_t i = 0; i < ConnectionNames.size(); ++i) {
        const std::string_view name = ConnectionNames[i];
        const std::optional<QString> value = valueOf(name);
        if (present[i] || !value)
            continue;
        const std::optional<QByteArray> content = ElementText(*value, doc->encoding);
        if (!content)
            return Unexpected(QStringLiteral("The %1 holds a character that the settings file cannot store.")
                            .arg(QString::fromLatin1(ConnectionNames[i])));
        added += indent + "<" + ConnectionNames[i] + ">" + *content + "</" + ConnectionNames[i] + ">";
    }
    if (!added.isEmpty()) {
        const QByteArray markup = connection ? added : "  <connection>" + added + "\n  </connection>\n";
        std::optional<Edit> edit = AppendContent(doc->text, connection ? connection : settings, markup);
        if (!edit)
            return Unexpected(QStringLiteral("The settings file's connection element cannot be located."));
        edits.push_back(std::move(*edit));
    }

    // Apply from the end, so that earlier positions stay valid.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    QByteArray text = doc->text;
    for (const Edit& edit : edits)
        text.replace(qsizetype(edit.begin), qsizetype(edit.end - edit.begin), edit.replacement);

    pugi::xml_document check;
    if (!check.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8))
        return Unexpected(QStringLiteral("The connection settings could not be placed in the settings file."));
    const std::optional<QByteArray> bytes = EncodeDocument(*doc, text);
    if (!bytes)
        return Unexpected(QStringLiteral("The connection settings cannot be stored in the settings file's encoding."));
    return SaveOwnerOnly(SettingsFilePath(dataDir), *bytes);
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
    std::optional<int16_t> language;
    if (!FindSetting(dataDir, QStringLiteral("settings/language/default")))
        language = LanguageForLocale(systemLocaleName);
    return bool(SaveOwnerOnly(path, DefaultDocument(language)));
}

QString ReadCourseStudentsFolder(const QString& dataDir)
{
    return Snapshot::Load(dataDir).CourseStudentsFolder();
}

QString ReadSharedResultsFolder(const QString& dataDir)
{
    return Snapshot::Load(dataDir).SharedResultsFolder();
}

} // namespace Settings
