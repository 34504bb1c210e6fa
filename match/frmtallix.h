// SPDX-License-Identifier: MIT
#pragma once

#include "match/match.h"
#include "ui/forms.h"

#include <array>
#include <string>
#include <vector>

class QWidget;

namespace ui {
class Button;
class Label;
class Session;
} // namespace ui

namespace match {

// The main window: the match, its display and the menus.
class FrmTallix : public ui::Form
{
public:
    FrmTallix();

    match::Match& state() { return match_; }
    const match::Match& state() const { return match_; }

    // The take buttons as the match state allows them, for a state set from outside the window;
    // nothing while the window is not loaded.
    void offerTakes();

protected:
    void build(ui::Window& window) override;
    void onInitialize() override;
    void onLoad() override;
    void released() override;

private:
    void ButtonEnabled();
    void ButtonDisabled();
    void newMatch();
    void take(int count);
    void YourMove();
    void MyMove();
    void CheckWinner();

    static void setCaption(ui::Label* label, int value);
    void announce(const std::string& sentence);
    // Runs a handler; a failed range test stops it, is reported and ends the game.
    template <typename Handler> void guarded(Handler&& handler);

    match::Match match_;
    bool starting_ = false;

    // The controls the procedures use, found each time the window is built and dropped when it
    // goes.
    struct Controls
    {
        std::array<ui::Button*, maxTake> cmd{}; // cmd1 to cmd4
        ui::Label* lblNumberLeft = nullptr;
        ui::Label* lblMe = nullptr;
        ui::Label* lblYou = nullptr;
        ui::Label* lblDisplay = nullptr;
        std::vector<QWidget*> toolTipped; // in the order the new-match procedure sets them
    };
    Controls controls_;
};

void registerForms(ui::Session& session);

} // namespace match
