// SPDX-License-Identifier: MIT
#pragma once

#include "ui/forms.h"

namespace ui {
class TextBox;
}

namespace windows {

// The story and the rules of the game.
class FrmRules : public ui::Form
{
public:
    static constexpr const char* formName = "frmRules";

    FrmRules();

    static QString rulesText();

protected:
    void build(ui::Window& window) override;
    void onLoad() override;

private:
    ui::TextBox* txtRules_ = nullptr; // of the loaded window
};

} // namespace windows
