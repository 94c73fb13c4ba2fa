// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared bits of the art generator: every writer adds the files it wrote,
// relative to the output folder, so main() can list them in the .qrc.
#pragma once

#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QStringList>

#include <functional>

class QPainter;

bool writeBitmaps(const QDir &out, QStringList &written);
bool writeSounds(const QDir &out, QStringList &written);
bool writeDisplays(const QDir &out, QStringList &written);
bool writeLanguagePictures(const QDir &out, QStringList &written);
bool writeWindowPictures(const QDir &out, QStringList &written);
bool writeOnlinePictures(const QDir &out, QStringList &written);
// The desktop icons, hicolor layout; not listed in the .qrc.
bool writeIcons(const QDir &out);

// ---- helpers shared by the picture writers (common.cpp)

// "bitmaps/21.png" at scale 2 is "bitmaps/21@2x.png".
QString scaledName(const QString &rel, int scale);

// An empty picture of width x height 1x pixels drawn at `scale`.
QImage canvas(int width, int height, int scale, bool transparent);

// Saves as PNG or, for ".jpg", as JPEG of the given quality, and records the file.
bool saveImage(const QImage &img, const QDir &out, const QString &rel, QStringList &written,
               int jpegQuality = 90);

// Draws the picture at 1x and natively at 2x and saves both ("name@2x.png").
bool saveBothScales(const QDir &out, const QString &rel, QStringList &written,
                    const std::function<QImage(int scale)> &draw);

// DejaVu Sans at a pixel size (device pixels), hinted vertically like the bricks.
QFont uiFont(int pixelSize, bool bold = true);

// Draws one line of text at `scale` with its ink centred horizontally on
// centreX and its baseline at `baseline` (both 1x units); the ink's left edge
// and the baseline fall on whole device pixels so small text stays sharp.
// A shadow, when it has any alpha, goes one 1x pixel down and right.
void drawTextLine(QPainter &p, const QString &text, int pixelSize, double centreX,
                  double baseline, const QColor &colour, const QColor &shadow, int scale);

// The largest pixel size (at most maxSize, 1x) at which every text fits in
// width x height, leaving a column for the shadow.
int fitSize(const QStringList &texts, int maxSize, int width, int height);

// The baseline (1x units, whole device pixels at `scale`) that centres the
// ink of all the texts together in a picture `height` high.
double centredBaseline(const QStringList &texts, int pixelSize, int height, int scale);

// Repeatable smooth noise in [0, 1].
double valueNoise(double x, double y, unsigned seed);
