// SPDX-License-Identifier: MIT
#include "windows/frmrules.h"

#include "ui/controls.h"
#include "ui/linebreak.h"
#include "windows/look.h"
#include "windows/names.h"

namespace windows {

namespace {

// The layout tables' vocabulary; the code below names the window services in full.
using ui::ControlLayout;
using ui::Kind;
using ui::lineBreak;
using ui::ScrollBars;
using ui::SystemColour;

// Joined with nothing between them; each paragraph is one line that the box wraps.
// clang-format off
constexpr const char* rulesPieces[] = {
    "    Since ancient times, this method has been used ",
    "by two belligerent parties to settle a ",
    "dispute peacefully. Although the objects ",
    "used have been different (i.e. Neanderthals",
    " used stones,  Romans used candles and the",
    " Mediaevals used matchsticks.) the number ",
    "has always remained at twentyfive. No one ",
    "knows why this is so. Perhaps it guarantees no stalemate and affords ",
    "an equal chance of winning for both parties ...",
    lineBreak, lineBreak,
    "     Since matchsticks are widely available ",
    "now, I shall be using them to explain the rules.",
    lineBreak, lineBreak,
    "     At the start, twentyfive matchsticks are ",
    "placed in between the two parties. They ",
    "take turns to move. On each move they must ",
    "take at least one and no more than four ",
    "matchsticks. The victor is the party who ",
    "manages to secure an even number of ",
    "matchsticks at the end of the game.",
    lineBreak, lineBreak,
    "     This method of settling disputes is the origin of the phrase ",
    "'to tallix with somebody'.",
    " Varnak the Great and Tolum Zhar were masters of this method.",
};
// clang-format on

// clang-format off
constexpr ControlLayout controls[] = {
    {.name = "txtRules", .kind = Kind::TextBox, .box = {120, 120, 5775, 4695},
     .font = {&arial, 12}, .background = SystemColour::ScrollBar,
     .scrollBars = ScrollBars::Vertical, .accessibleName = "Rules"},
    {.name = "cmdLetsgo", .kind = Kind::Button, .caption = "Let's Go!",
     .box = {2520, 5160, 1095, 495}, .font = {&arial, 9}},
};
// clang-format on

} // namespace

// The client area is in twips, so 5970 by 5895 comes to 398 by 393 pixels.
FrmRules::FrmRules()
    : Form(formName(Rules),
           {.caption = "Rules", .client = {5970, 5895}, .minimizeButton = true, .icon = "rules"})
{}

// Unlike the lines of a fragment, the pieces are joined with nothing between them, so each has to
// carry its own spaces: "Neanderthals" and " used stones" meet correctly because the second begins
// with one. Two lineBreak entries in a row end a paragraph and leave a blank line.
QString FrmRules::rulesText()
{
    QString text;
    for (const char* piece : rulesPieces)
        text += QString::fromUtf8(piece);
    return text;
}

void FrmRules::build(ui::Window& window)
{
    // The controls must be added before cmdLetsgo is asked for below and txtRules in onLoad; the
    // names are spelt in both places and have to agree.
    ui::addControls(window.client(), controls);
    QObject::connect(need<ui::Button>("cmdLetsgo"), &QPushButton::clicked, window.client(), [this] {
        // Dismisses this form alone, hiding it before closing it; the session is not told to end,
        // as it is by the fragment buttons.
        hide();
        close();
    });
}

void FrmRules::onLoad()
{
    // Put together anew on each load from the constant pieces, so the form keeps no copy.
    need<ui::TextBox>("txtRules")->setText(rulesText());
}

} // namespace windows
