# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a pupil presses on the X keyboard layout in force to type a character.

Reads the server's compiled keymap (xkbcomp), the keysym table of the X headers and the
Compose file of the locale, and answers with key presses: a key code and the modifier keys
held down with it (Shift, AltGr), or a dead key followed by a base key. Nothing is inserted
behind the layout's back.
"""
import os
import re
import subprocess

KEYSYMDEF = "/usr/include/X11/keysymdef.h"
X_LOCALE = "/usr/share/X11/locale"
IGNORED_MODIFIERS = {"Lock", "NumLock", "LevelFive"}


def _keysym_table():
    """Keysym name -> character, from the comments of keysymdef.h."""
    table = {}
    pattern = re.compile(r"#define XK_(\w+)\s+0x([0-9a-fA-F]+)\s*/\*[ (]*U\+([0-9A-Fa-f]{4,6})")
    with open(KEYSYMDEF, encoding="utf-8", errors="replace") as header:
        for line in header:
            match = pattern.match(line)
            if match:
                table[match.group(1)] = chr(int(match.group(3), 16))
    return table


_KEYSYMS = None


def keysym_char(name):
    global _KEYSYMS
    if _KEYSYMS is None:
        _KEYSYMS = _keysym_table()
    if name in _KEYSYMS:
        return _KEYSYMS[name]
    if re.fullmatch(r"U[0-9A-Fa-f]{4,6}", name):
        return chr(int(name[1:], 16))
    if len(name) == 1:
        return name
    return None


def _effort(modifiers):
    """How hard a key is to reach: each modifier counts, AltGr a little more than Shift."""
    return len(modifiers) + 0.5 * ("LevelThree" in modifiers)


class Press:
    """One key press: the key code and the modifier key codes held while it goes down."""

    def __init__(self, keycode, modifiers, label):
        self.keycode = keycode
        self.modifiers = modifiers
        self.label = label

    def xdotool_args(self):
        args = []
        for mod in self.modifiers:
            args += ["keydown", str(mod)]
        args += ["key", str(self.keycode)]
        for mod in reversed(self.modifiers):
            args += ["keyup", str(mod)]
        return args

    def __repr__(self):
        return self.label


class Keymap:
    def __init__(self, display):
        text = subprocess.run(["xkbcomp", "-xkb", display, "-"], check=True, capture_output=True,
                              text=True).stdout
        self.keycodes = self._parse_keycodes(text)
        self.types = self._parse_types(text)
        self.keys = self._parse_symbols(text)
        self.modifier_keys = {}
        for name, (_, syms) in self.keys.items():
            if "Shift_L" in syms[:1]:
                self.modifier_keys["Shift"] = self.keycodes[name]
            if "ISO_Level3_Shift" in syms[:1]:
                self.modifier_keys.setdefault("LevelThree", self.keycodes[name])
        # keysym -> (keycode, modifier key codes, label, modifier names), the easiest first
        self.direct = {}
        for name, (type_name, syms) in sorted(self.keys.items()):
            if name not in self.keycodes:
                continue
            for level, sym in enumerate(syms, start=1):
                mods = self._modifiers_for(type_name, level, len(syms))
                if mods is None or sym == "NoSymbol":
                    continue
                codes = [self.modifier_keys.get(m) for m in mods]
                if None in codes:
                    continue
                old = self.direct.get(sym)
                if old is None or _effort(mods) < _effort(old[3]):
                    self.direct[sym] = (self.keycodes[name], codes, "+".join(mods + [sym]), mods)

    @staticmethod
    def _parse_keycodes(text):
        section = re.search(r"xkb_keycodes\b.*?\n};", text, re.S).group(0)
        codes = {m.group(1): int(m.group(2)) for m in re.finditer(r"<(\w+)>\s*=\s*(\d+);", section)}
        for m in re.finditer(r"alias\s+<(\w+)>\s*=\s*<(\w+)>;", section):
            if m.group(2) in codes:
                codes[m.group(1)] = codes[m.group(2)]
        return codes

    @staticmethod
    def _parse_types(text):
        section = re.search(r"xkb_types\b.*?\n};", text, re.S).group(0)
        types = {}
        for m in re.finditer(r'type\s+"([^"]+)"\s*{(.*?)};', section, re.S):
            levels = {}
            for entry in re.finditer(r"map\[([^\]]+)\]\s*=\s*Level(\d+);", m.group(2)):
                mods = [x.strip() for x in entry.group(1).split("+")]
                if IGNORED_MODIFIERS & set(mods) or mods == ["None"]:
                    continue
                level = int(entry.group(2))
                if level not in levels or len(mods) < len(levels[level]):
                    levels[level] = mods
            types[m.group(1)] = levels
        return types

    @staticmethod
    def _parse_symbols(text):
        section = re.search(r"xkb_symbols\b.*?\n};", text, re.S).group(0)
        keys = {}
        for m in re.finditer(r"key\s+<(\w+)>\s*{(.*?)};", section, re.S):
            body = m.group(2)
            type_match = re.search(r'type(?:\[Group1\])?\s*=\s*"([^"]+)"', body)
            syms_match = re.search(r"(?:symbols\[Group1\]\s*=\s*)?\[([^\]]*)\]", body)
            if not syms_match:
                continue
            syms = [s.strip() for s in syms_match.group(1).split(",")]
            keys[m.group(1)] = (type_match.group(1) if type_match else None, syms)
        return keys

    def _modifiers_for(self, type_name, level, count):
        if level == 1:
            return []
        if type_name is None:
            # Keys without a type: two levels, the second with Shift.
            return ["Shift"] if level == 2 and count == 2 else None
        mods = self.types.get(type_name, {}).get(level)
        return list(mods) if mods else None

    def press_for_keysym(self, sym):
        found = self.direct.get(sym)
        if not found:
            return None
        keycode, mods, label, _ = found
        return Press(keycode, mods, label)


def compose_file(locale):
    """The Compose file X uses for a locale, as compose.dir names it."""
    with open(os.path.join(X_LOCALE, "compose.dir"), encoding="utf-8") as index:
        for line in index:
            parts = line.split()
            if len(parts) == 2 and parts[1].rstrip(":") == locale:
                return os.path.join(X_LOCALE, parts[0].rstrip(":"))
    return os.path.join(X_LOCALE, "en_US.UTF-8", "Compose")


def dead_key_sequences(locale):
    """Character -> (dead keysym, base keysym) for the two-key sequences of the Compose file."""
    sequences = {}
    _read_compose(compose_file(locale), locale, sequences, depth=0)
    return sequences


def _read_compose(path, locale, sequences, depth):
    pattern = re.compile(r'^<(dead_\w+)>\s*<(\w+)>\s*:\s*"([^"]+)"')
    include = re.compile(r'^\s*include\s+"([^"]+)"')
    with open(path, encoding="utf-8") as compose:
        for line in compose:
            included = include.match(line)
            if included and depth < 4:
                target = included.group(1).replace("%S", X_LOCALE).replace("%L", compose_file(locale))
                if target != path and os.path.exists(target):
                    _read_compose(target, locale, sequences, depth + 1)
                continue
            match = pattern.match(line)
            if match and len(match.group(3)) == 1:
                sequences.setdefault(match.group(3), []).append((match.group(1), match.group(2)))


class Typist:
    """Turns characters into key presses on the current layout."""

    def __init__(self, display, locale):
        self.keymap = Keymap(display)
        self.sequences = dead_key_sequences(locale)
        self.by_char = {}
        for sym in self.keymap.direct:
            char = keysym_char(sym)
            if char is not None and char not in self.by_char:
                self.by_char[char] = sym
            elif char is not None:
                # Keep the keysym that is easiest to reach.
                current = self.keymap.direct[self.by_char[char]]
                if _effort(self.keymap.direct[sym][3]) < _effort(current[3]):
                    self.by_char[char] = sym

    def presses(self, char):
        """The presses for one character, or None when the layout cannot produce it."""
        if char == "\r":
            return [self.keymap.press_for_keysym("Return")]
        sym = self.by_char.get(char)
        if sym and not sym.startswith("KP_"):
            return [self.keymap.press_for_keysym(sym)]
        for dead, base in self.sequences.get(char, []):
            first = self.keymap.press_for_keysym(dead)
            second = self.keymap.press_for_keysym(base)
            if first and second:
                return [first, second]
        return None
