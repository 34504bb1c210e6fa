// SPDX-License-Identifier: MIT
#include "match/frmtallix.h"

#include "ui/controls.h"
#include "windows/look.h"
#include "windows/names.h"

#include <QAction>
#include <QPushButton>

#ifndef TALLIX_CONTACT_EMAIL
#error "TALLIX_CONTACT_EMAIL must name the contact address"
#endif

namespace match {

namespace {

// The layout tables' vocabulary and the take buttons; the code below names the rest of the
// window services in full.
using ui::Border;
using ui::Button;
using ui::ControlLayout;
using ui::FontRequest;
using ui::Kind;
using ui::SystemColour;

// Both the window's title and the title of the box that guarded() shows.
constexpr const char* caption = "Tallix with Orvane!";

constexpr FontRequest arial(double points)
{
    return {&windows::arial, points};
}

// In the window's order of creation.
// clang-format off
constexpr ControlLayout controls[] = {
    {.name = "cmd4", .kind = Kind::Button, .caption = "4", .box = {5520, 120, 495, 495}, .tabIndex = 4},
    {.name = "cmd3", .kind = Kind::Button, .caption = "3", .box = {4800, 120, 495, 495}, .tabIndex = 3},
    {.name = "cmd2", .kind = Kind::Button, .caption = "2", .box = {4080, 120, 495, 495}, .tabIndex = 2},
    {.name = "cmd1", .kind = Kind::Button, .caption = "1", .box = {3360, 120, 495, 495}, .tabIndex = 1},
    {.name = "Label2", .kind = Kind::Label, .caption = "YOU", .box = {5160, 1440, 495, 255},
     .border = Border::Flat, .background = SystemColour::ScrollBar,
     .foreground = SystemColour::WindowText, .centred = true},
    {.name = "Label1", .kind = Kind::Label, .caption = "ME", .box = {3720, 1440, 495, 255},
     .border = Border::Flat, .background = SystemColour::ScrollBar,
     .foreground = SystemColour::WindowText, .centred = true},
    {.name = "lblDisplay", .kind = Kind::Label, .box = {3360, 840, 2655, 375}, .font = arial(12),
     .border = Border::Sunken, .centred = true, .accessibleName = "Status line"},
    {.name = "lblYou", .kind = Kind::Label, .box = {4800, 1800, 1215, 1095}, .font = arial(50.25),
     .border = Border::Sunken, .centred = true, .accessibleName = "Your total"},
    {.name = "lblMe", .kind = Kind::Label, .box = {3360, 1800, 1215, 1095}, .font = arial(50.25),
     .border = Border::Sunken, .centred = true, .accessibleName = "My total"},
    {.name = "lblNumberLeft", .kind = Kind::Label, .box = {120, 120, 3015, 2775},
     .font = arial(120), .border = Border::Flat, .background = SystemColour::Menu,
     .foreground = SystemColour::WindowText, .centred = true,
     .accessibleName = "Matchsticks left"},
};
// clang-format on

struct ToolTip
{
    // Must name an entry of controls, because build() looks each one up with need().
    const char* control;
    const char* text;
};

// In the order the new-match procedure sets them.
// clang-format off
constexpr ToolTip toolTips[] = {
    {"lblMe", "This is the total number of matchsticks that I currently have."},
    {"lblYou", "This is the total number of matchsticks that you currently have."},
    {"lblDisplay", "Abandon all hope ye who take me on ..."},
    {"lblNumberLeft", "This is the number of matchsticks left."},
    {"cmd1", "Press this to take one matchstick."},
    {"cmd2", "Press this to take two matchsticks."},
    {"cmd3", "Press this to take three matchsticks."},
    {"cmd4", "Press this to take four matchsticks."},
    {"Label1", "Your greatest adversary"},
    {"Label2", "Know thyself, know thy enemy. A hundred battles, a hundred victories."},
};
// clang-format on

constexpr const char* takeButtons[maxTake] = {"cmd1", "cmd2", "cmd3", "cmd4"};

// clang-format off
constexpr ui::MenuItemLayout fileItems[] = {
    {.name = "mnuNew", .caption = "New", .shortcut = Qt::Key_F1},
    {.name = "mnuEnd", .caption = "End", .shortcut = Qt::Key_F9,
     .shows = windows::formName(windows::Fragment2)},
};
// Entries with .shows name the window they open; mnuNew has none, so build() connects its handler.
constexpr ui::MenuItemLayout aboutItems[] = {
    {.name = "mnuGame", .caption = "The &Game", .shows = windows::formName(windows::Rules)},
};
constexpr ui::MenuLayout menus[] = {
    {.name = "mnuFile", .caption = "&File", .items = fileItems},
    {.name = "mnuAbout", .caption = "&About", .items = aboutItems},
};
// clang-format on

} // namespace

FrmTallix::FrmTallix()
    : Form(windows::formName(windows::Tallix), {.caption = caption,
                                                .client = {6240, 3405},
                                                .minimizeButton = true,
                                                .icon = "skull-crossbones"})
{}

// Creates the controls and menus, then keeps pointers to the ones the match changes. The pointers
// hold until released() clears them.
void FrmTallix::build(ui::Window& window)
{
    // Has to come first: the need() calls below look the controls up by name.
    ui::addControls(window.client(), controls);
    controls_.lblNumberLeft = need<ui::Label>("lblNumberLeft");
    controls_.lblMe = need<ui::Label>("lblMe");
    controls_.lblYou = need<ui::Label>("lblYou");
    controls_.lblDisplay = need<ui::Label>("lblDisplay");
    // newMatch() pairs this list with toolTips by index, so it must hold exactly one widget for
    // each entry, in the same order.
    controls_.toolTipped.clear();
    for (const ToolTip& tip : toolTips)
        controls_.toolTipped.push_back(need<QWidget>(tip.control));
    for (int count = 1; count <= maxTake; ++count) {
        ui::Button* button = need<ui::Button>(takeButtons[count - 1]);
        controls_.cmd[std::size_t(count - 1)] = button;
        // The count is captured by value, one for each button. With the client as context, the
        // connection ends when the client is destroyed, so no click reaches a window that is gone.
        QObject::connect(button, &QPushButton::clicked, window.client(),
                         [this, count] { take(count); });
    }

    addMenus(window, menus);
    QObject::connect(needAction("mnuNew"), &QAction::triggered, window.client(),
                     [this] { newMatch(); });
}

void FrmTallix::onInitialize()
{
    // The start shows the window and so runs the new-match procedure twice; the opening
    // position is said once, after the reader has presented the window.
    starting_ = true;
    // While starting_ is set, newMatch() does everything except announce.
    newMatch();
    starting_ = false;
    announce(newMatchAnnouncement(), ui::Politeness::Polite);
}

// The number labels have no caption in the layout table; this run gives them their opening values.
void FrmTallix::onLoad()
{
    newMatch();
}

// Runs a handler and turns a RangeError into a message box followed by the end of the session. It
// stops the exception here because Qt does not support exceptions thrown through its signal
// delivery. Other exceptions pass through.
template <typename Handler> void FrmTallix::guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const RangeError& error) {
        messageBox(QString::fromStdString(error.what()), QString::fromUtf8(caption));
        session().end();
    }
}

void FrmTallix::newMatch()
{
    session().close(windows::formName(windows::PlayAgain));
    session().close(windows::formName(windows::Rules));
    show();
    if (!isLoaded())
        return;

    match_.reset();
    setCaption(controls_.lblNumberLeft, match_.SticksLeft);
    setCaption(controls_.lblMe, match_.MyTotal);
    setCaption(controls_.lblYou, match_.YourTotal);
    controls_.lblDisplay->setCaption(QString());
    for (std::size_t i = 0; i < std::size(toolTips); ++i)
        controls_.toolTipped[i]->setToolTip(QString::fromUtf8(toolTips[i].text));
    guarded([this] { ButtonEnabled(); });
    if (!starting_)
        announce(newMatchAnnouncement(), ui::Politeness::Polite);
}

// Plays one whole turn: the player's take, a check for the end, the computer's answer and a second
// check. Each change to the match comes before the procedure that shows it, because those read
// only match_.
void FrmTallix::take(int count)
{
    // The match does the arithmetic; the window's own procedures show it and end the match.
    guarded([this, count] {
        // Once, first: no take can be pressed again until the turn is decided, and a take that
        // ends the match leaves all four off behind the verdict.
        ButtonDisabled();
        match_.playerTakes(count);
        YourMove();
        // The player took the last stick, so there is no answer to report. The sentence goes out
        // before CheckWinner() opens its box.
        if (match_.SticksLeft == 0)
            announceTurn(count, std::nullopt);
        CheckWinner();
        // The match is over and this window may be hidden by now; the computer must not answer
        // with nothing left.
        if (match_.SticksLeft == 0)
            return;
        match_.computerAnswers();
        MyMove();
        // Before the sentence, so that a reader following the focus does not cut it off.
        refocus(count);
        announceTurn(count, match_.MyPick);
        // The computer's answer may have taken the last stick; otherwise the verdict is None and
        // this does nothing.
        CheckWinner();
    });
}

void FrmTallix::refocus(int pressed)
{
    // The pressed button kept the focus while it was off. The focus moves only where the button
    // is no longer offered, or where another had it: each move may ask the compositor to
    // activate the window.
    for (int candidate = pressed; candidate >= 1; --candidate) {
        if (ui::Button* button = controls_.cmd[std::size_t(candidate - 1)]; button->isEnabled()) {
            if (button->window()->focusWidget() != button)
                button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Does nothing while the window is not loaded, when there are no buttons to enable.
void FrmTallix::offerTakes()
{
    if (isLoaded())
        ButtonEnabled();
}

// Forgets the pointers without deleting the widgets; build() fills them again for a new window.
void FrmTallix::released()
{
    controls_ = {};
}

// The match decides which takes are allowed; entry i stands for taking i + 1 sticks.
void FrmTallix::ButtonEnabled()
{
    const auto enabled = match_.ButtonEnabled();
    for (std::size_t i = 0; i < enabled.size(); ++i)
        controls_.cmd[i]->setEnabled(enabled[i]);
}

// Turns off all four without asking the match, unlike ButtonEnabled().
void FrmTallix::ButtonDisabled()
{
    for (ui::Button* button : controls_.cmd)
        button->disable();
}

// Shows the player's half of the turn; the computer's total and the status line wait for MyMove().
void FrmTallix::YourMove()
{
    setCaption(controls_.lblNumberLeft, match_.SticksLeft);
    setCaption(controls_.lblYou, match_.YourTotal);
}

void FrmTallix::MyMove()
{
    setCaption(controls_.lblNumberLeft, match_.SticksLeft);
    setCaption(controls_.lblMe, match_.MyTotal);
    controls_.lblDisplay->setCaption(QStringLiteral("I took ") + QString::number(match_.MyPick) +
                                     QStringLiteral(".") + QStringLiteral(" It is your turn"));
    ButtonEnabled();
}

void FrmTallix::CheckWinner()
{
    const Verdict verdict = match_.verdict();
    if (verdict == Verdict::None)
        return;
    const VerdictMessage message = verdictMessage(verdict, TALLIX_CONTACT_EMAIL);
    messageBox(QString::fromStdString(message.text),
               QString::fromUtf8(message.title.data(), qsizetype(message.title.size())));
    session().show(windows::formName(windows::PlayAgain));
    hide();
}

// With no window there is nothing to speak for, and the sentence is dropped.
void FrmTallix::announce(const std::string& sentence, ui::Politeness politeness)
{
    if (window())
        ui::announce(window(), QString::fromStdString(sentence), politeness);
}

// Call it once the takes are in match_, as the sentence and its urgency both depend on the state
// after them. An empty myTake means that the player's take ended the match.
void FrmTallix::announceTurn(int yourTake, std::optional<int> myTake)
{
    // The verdict box opens at once after the last take; its sentence must come first.
    announce(turnAnnouncement(yourTake, myTake, match_),
             match_.SticksLeft == 0 ? ui::Politeness::Assertive : ui::Politeness::Polite);
}

void FrmTallix::setCaption(ui::Label* label, int value)
{
    label->setCaption(QString::number(value));
}

void registerForms(ui::Session& session)
{
    session.add(windows::formName(windows::Tallix), [] { return std::make_unique<FrmTallix>(); });
}

} // namespace match
