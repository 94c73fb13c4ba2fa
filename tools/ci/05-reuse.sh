#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brickwall developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file names its copyright and licence, in a header or in .reuse/dep5.
set -euo pipefail
cd "$(dirname "$0")/../.."
reuse lint
