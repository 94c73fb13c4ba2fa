// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// A pupil's file of the typing course, as the registration sees it.
// Its default value is the file's path; an empty path means there is no file.
class StudentFile {
public:
    virtual ~StudentFile() = default;
    virtual QString DefaultValue() const = 0;
};
