# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the bytes of INPUT into OUTPUT as a C++ array, brickwall_hidpi_rcc.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from brickwall-hidpi.rcc by embed.cmake.\n"
  "extern const unsigned char brickwall_hidpi_rcc[];\n"
  "alignas(16) const unsigned char brickwall_hidpi_rcc[] = {${bytes}};\n")
