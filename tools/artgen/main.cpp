// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// artgen: draws the pictures of brickwall (bricks, start lights, arrows, the
// clock and score displays, the window art and the pictures with text in each
// interface language) and synthesises its sound effects, then writes
// brickwall.qrc listing them (the @2x drawings in brickwall-hidpi.qrc).
//
// Usage: QT_QPA_PLATFORM=offscreen artgen <resources folder> [<icons folder>]
// The icons (the desktop menu's, in the hicolor theme's layout) go to the
// second folder when it is given; they are installed, not compiled in.

#include "artgen.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

static bool writeQrcFile(const QDir &out, const QString &name, const QStringList &files)
{
    QSaveFile f(out.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream ts(&f);
    ts << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString &file : files)
        ts << "    <file>" << file << "</file>\n";
    ts << "</qresource>\n</RCC>\n";
    ts.flush();
    return f.commit();
}

// The sharp @2x drawings go into a resource file of their own, which the game registers only
// on a screen whose pixel ratio is above 1; a 1x screen never reads them.
static bool writeQrc(const QDir &out, const QStringList &files)
{
    QStringList normal, sharp;
    for (const QString &file : files)
        (file.contains(QStringLiteral("@2x.")) ? sharp : normal) << file;
    return writeQrcFile(out, QStringLiteral("brickwall.qrc"), normal)
        && writeQrcFile(out, QStringLiteral("brickwall-hidpi.qrc"), sharp);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: artgen <resources folder> [<icons folder>]\n");
        return 2;
    }

    QDir out(args.at(1));
    for (const char *folder : {"bitmaps", "sounds", "custom", "cursors"}) {
        if (!out.mkpath(QString::fromLatin1(folder))) {
            std::fprintf(stderr, "artgen: cannot create folders in %s\n", qPrintable(args.at(1)));
            return 1;
        }
    }

    QStringList written;
    if (!writeBitmaps(out, written) || !writeSounds(out, written) || !writeDisplays(out, written)
        || !writeLanguagePictures(out, written) || !writeWindowPictures(out, written)
        || !writeOnlinePictures(out, written)) {
        std::fprintf(stderr, "artgen: failed\n");
        return 1;
    }
    if (args.size() == 3 && !writeIcons(QDir(args.at(2)))) {
        std::fprintf(stderr, "artgen: cannot write the icons into %s\n", qPrintable(args.at(2)));
        return 1;
    }
    if (!writeQrc(out, written)) {
        std::fprintf(stderr, "artgen: cannot write the .qrc files\n");
        return 1;
    }
    std::printf("artgen: wrote %lld files and the .qrc files into %s\n",
                static_cast<long long>(written.size()), qPrintable(out.absolutePath()));
    return 0;
}
