// SPDX-License-Identifier: MIT
#pragma once

#include "ui/forms.h"

namespace windows {

// Asks, once a match is decided, whether to play again.
class FrmPlayAgain : public ui::Form
{
public:
    FrmPlayAgain();

protected:
    void build(ui::Window& window) override;
};

} // namespace windows
