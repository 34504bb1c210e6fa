// SPDX-License-Identifier: MIT
#pragma once

#include "icons/renderings.h"

#include <QIcon>

#include <algorithm>

namespace ui {

// A window's icon: a drawing under icons/ by its name without ".svg". A name the build makes no
// renderings of does not compile.
class IconName
{
public:
    consteval IconName(const char* name) : name_(name)
    {
        if (std::find(icons::rendered.begin(), icons::rendered.end(), name) ==
            icons::rendered.end())
            drawingWithoutRenderings();
    }

    constexpr const char* name() const { return name_; }

private:
    // Never defined: a constant expression cannot call it, so the compiler names it here.
    static void drawingWithoutRenderings();

    const char* name_;
};

// A drawing's PNG renderings (:/icons/NAME-16.png, -24.png, ...), loaded once for the run: decoding
// them costs a fraction of parsing and drawing the SVG. Without the resources the program stops.
QIcon icon(IconName name);

} // namespace ui
