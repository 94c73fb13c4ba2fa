#include "app/datadirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool UsableFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFileInfo(path).isWritable();
}

} // namespace

QString ResolveDataDirectory(const QString& requested)
{
    if (!requested.isEmpty()) {
        QDir().mkpath(requested);
        return QDir(requested).absolutePath();
    }
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/Data");
    if (UsableFolder(beside))
        return beside;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Data");
    QDir().mkpath(perUser);
    return perUser;
}
