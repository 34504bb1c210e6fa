// SPDX-License-Identifier: MIT
// Compiles only where TALLIX_ICON names a drawing that the build renders, named as a window's
// layout names its icon.
#include "icons/renderings.h"
#include "ui/forms.h"

ui::WindowLayout layout();

ui::WindowLayout layout()
{
    return {.caption = "Icon", .client = {1500, 1500}, .minimizeButton = true, .icon = TALLIX_ICON};
}
