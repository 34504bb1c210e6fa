// SPDX-License-Identifier: MIT
// Compiles only where TALLIX_WINDOW is one of the game's window names, the session addressed as
// the game's windows address it.
#include "ui/forms.h"
#include "windows/names.h"

void showWindow(ui::Session& session);

void showWindow(ui::Session& session)
{
    using windows::formName;
    using enum windows::Win;
    session.show(TALLIX_WINDOW);
}
