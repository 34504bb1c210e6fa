// SPDX-License-Identifier: MIT
#include "windows/frmplayagain.h"

#include "ui/controls.h"
#include "windows/look.h"
#include "windows/names.h"

namespace windows {

namespace {

// The layout tables' vocabulary; the code below names the window services in full.
using ui::ControlLayout;
using ui::Kind;

// clang-format off
constexpr ControlLayout controls[] = {
    {.name = "cmdYes", .kind = Kind::Button, .caption = "YES", .box = {360, 840, 1695, 495}},
    {.name = "cmdNo", .kind = Kind::Button, .caption = "NO", .box = {2640, 840, 1695, 495}},
    {.name = "Label1", .kind = Kind::Label, .caption = "Play again?", .box = {360, 120, 3975, 495},
     .font = {&arial, 20.25}, .centred = true},
};
// clang-format on

} // namespace

FrmPlayAgain::FrmPlayAgain()
    : Form(formName(PlayAgain), {.caption = "Play Again?",
                                 .client = {4755, 1560},
                                 .minimizeButton = false,
                                 .icon = "moon"})
{
    reactToDblClick([this] { session().show(formName(Fragment4)); });
}

void FrmPlayAgain::build(ui::Window& window)
{
    QWidget* client = window.client();
    ui::addControls(client, controls);
    QObject::connect(need<ui::Button>("cmdYes"), &QPushButton::clicked, client, [this] {
        // The main window is hidden; loading it afresh starts the next match.
        session().close(formName(Tallix));
        session().show(formName(Tallix));
    });
    QObject::connect(need<ui::Button>("cmdNo"), &QPushButton::clicked, client,
                     [this] { session().show(formName(Fragment1)); });
    QObject::connect(need<ui::Label>("Label1"), &ui::Label::clicked, client,
                     [this] { session().show(formName(Fragment3)); });
}

} // namespace windows
