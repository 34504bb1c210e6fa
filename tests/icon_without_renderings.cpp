// SPDX-License-Identifier: MIT
// Names a window's icon with the build's renderings included (TALLIX_RENDERINGS 1) or not (0).
#if TALLIX_RENDERINGS
#include "icons/renderings.h"
#endif
#include "ui/forms.h"

ui::WindowLayout layout();

ui::WindowLayout layout()
{
    return {.caption = "Icon", .client = {1500, 1500}, .minimizeButton = true, .icon = "moon"};
}
