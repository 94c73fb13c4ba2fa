// Shared bits of the art generator: every writer adds the files it wrote,
// relative to the output folder, so main() can list them in the .qrc.
#pragma once

#include <QDir>
#include <QStringList>

bool writeBitmaps(const QDir &out, QStringList &written);
bool writeSounds(const QDir &out, QStringList &written);
