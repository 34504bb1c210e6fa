// SPDX-License-Identifier: MIT
#pragma once

#include "ui/forms.h"

namespace windows {

// The story and the rules of the game.
class FrmRules : public ui::Form
{
public:
    FrmRules();

    static QString rulesText();

protected:
    void build(ui::Window& window) override;
    void onLoad() override;
};

} // namespace windows
