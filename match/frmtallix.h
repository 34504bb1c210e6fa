// SPDX-License-Identifier: MIT
#pragma once

#include "match/match.h"
#include "ui/forms.h"

#include <array>
#include <string>

class QPushButton;

namespace ui {
class Session;
}

namespace match {

// The main window: the match, its display and the menus.
class FrmTallix : public ui::Form
{
public:
    static constexpr const char* formName = "frmTallix";

    FrmTallix();

    match::Match& state() { return match_; }
    const match::Match& state() const { return match_; }

    void NumLeft(int16_t take);
    void ButtonEnabled();
    void ButtonDisabled();
    void Fourleft();

protected:
    void build(ui::Window& window) override;
    void onInitialize() override;
    void onLoad() override;

private:
    void newMatch();
    void take(int count);
    void YourMove();
    void MyMove();
    void CheckWinner();
    void ChooseTake();

    QPushButton* takeButton(int count) const;
    void setCaption(const char* label, int value);
    void announce(const std::string& sentence);
    // Runs a handler; a failed range test stops it, is reported and ends the game.
    template <typename Handler> void guarded(Handler&& handler);

    match::Match match_;
    bool starting_ = false;
};

void registerForms(ui::Session& session);

} // namespace match
