// SPDX-License-Identifier: MIT
#pragma once

namespace ui {
class Session;
}

namespace windows {

// Makes the play-again, rules and fragment windows known to the session by name.
void registerForms(ui::Session& session);

} // namespace windows
