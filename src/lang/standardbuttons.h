// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTranslator>

// The words of Qt's standard buttons (Yes, No, OK, Cancel, ...) in the game's language, for
// every message box of the program. Qt's own translation of them is used when it is installed;
// where it is missing our own words stand in for the common buttons.
class StandardButtonTranslator : public QTranslator {
public:
    // Qt's translation files are looked for in `qtTranslationsFolder`; empty means Qt's own folder.
    explicit StandardButtonTranslator(QString qtTranslationsFolder = {}, QObject* parent = nullptr);

    // Switches to language index lan (0 CZ, 1 DE, 2 PL, 3 SK, 4 EN).
    void SetLanguage(int lan);
    // Whether Qt's translation of the current language was found.
    bool QtTranslationLoaded() const { return !qt_.isEmpty(); }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    QString folder_;
    QTranslator qt_;
    int lan_ = 4;
};
