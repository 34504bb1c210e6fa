// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

#include <algorithm>
#include <span>

namespace ui {

// What a program's build renders, which it defines: the drawings' `names`, each one's `sizes`.
struct Renderings;

// A window's icon: a drawing by its name. A name the program makes no renderings of does not
// compile; the template has the renderings looked up where the name is written, in the program.
struct IconName
{
    template <typename Listed = Renderings>
    consteval IconName(const char* drawing) : name(drawing), sizes(Listed::sizes)
    {
        static_assert(
            requires { sizeof(Listed); },
            "an icon is named where the build's icons/renderings.h is not included");
        if (std::find(Listed::names.begin(), Listed::names.end(), drawing) == Listed::names.end())
            drawingWithoutRenderings();
    }

    // Never defined: a constant expression cannot call it, so the compiler names it here.
    static void drawingWithoutRenderings();

    const char* name;
    std::span<const int> sizes;
};

// A drawing's renderings (:/icons/NAME.argb32: raw pixels of each size in turn), each size read
// once for the run, at the first use. Without the resources the program stops.
QIcon icon(IconName name);

} // namespace ui
