// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// A data folder of the fuzzing process's own, emptied before every input.
QString FuzzDataDir();

// Writes the input as the file `name` of the fuzz data folder; returns its path.
QString WriteFuzzFile(const char* name, const uint8_t* data, size_t size);
