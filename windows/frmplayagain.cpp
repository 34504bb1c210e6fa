// SPDX-License-Identifier: MIT
#include "windows/frmplayagain.h"

#include "ui/controls.h"

namespace windows {

namespace {

using namespace ui;

// clang-format off
constexpr ControlSpec controls[] = {
    {.name = "cmdYes", .kind = Kind::Button, .caption = "YES", .box = {360, 840, 1695, 495}},
    {.name = "cmdNo", .kind = Kind::Button, .caption = "NO", .box = {2640, 840, 1695, 495}},
    {.name = "Label1", .kind = Kind::Label, .caption = "Play again?", .box = {360, 120, 3975, 495},
     .font = {Face::Arial, 20.25}, .centred = true},
};
// clang-format on

} // namespace

FrmPlayAgain::FrmPlayAgain()
    : Form(QString::fromLatin1(formName), {.caption = "Play Again?",
                                           .client = {4755, 1560},
                                           .minimizeButton = false,
                                           .icon = ":/icons/moon.svg"})
{}

void FrmPlayAgain::build(ui::Window& window)
{
    QWidget* client = window.client();
    addControls(client, controls);
    QObject::connect(need<Button>("cmdYes"), &QPushButton::clicked, client, [] {
        // The main window is hidden; loading it afresh starts the next match.
        ui::close(QStringLiteral("frmTallix"));
        ui::show(QStringLiteral("frmTallix"));
    });
    QObject::connect(need<Button>("cmdNo"), &QPushButton::clicked, client,
                     [] { ui::show(QStringLiteral("frmFragment1")); });
    QObject::connect(need<Label>("Label1"), &Label::clicked, client,
                     [] { ui::show(QStringLiteral("frmFragment3")); });
}

void FrmPlayAgain::onDblClick()
{
    ui::show(QStringLiteral("frmFragment4"));
}

} // namespace windows
