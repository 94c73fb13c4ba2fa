// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <pugixml.hpp>

// The small XML files the game reads (settings, pupils' files) are a few levels deep. Far deeper
// documents are refused: whatever walks them must never recurse as deep as the input chooses,
// and written back with their indentation they would grow with the square of their depth.
inline constexpr int MaxXmlDepth = 64;

// The depth of the deepest node, counted without recursion.
inline int XmlDepth(const pugi::xml_document& document)
{
    int deepest = 0;
    int depth = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        deepest = std::max(deepest, depth + 1);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return deepest;
}
