// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>

class QWidget;
class XmlStudentFile;

// Lets the user pick a pupil from the course's students folder, listed by name.
// None when the user cancels, the folder holds no pupil or the chosen file cannot be read.
std::shared_ptr<XmlStudentFile> ChooseStudentFile(const QString& folder, QWidget* parent);
