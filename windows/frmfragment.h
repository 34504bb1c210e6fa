// SPDX-License-Identifier: MIT
#pragma once

#include "ui/forms.h"

#include <optional>
#include <span>

namespace windows {

// What sets one fragment window apart from the others.
struct FragmentRecord
{
    ui::WindowName name;
    ui::WindowLayout window;
    const char* textBox;
    ui::TwipSize textBoxSize;
    const char* button;
    const char* buttonCaption;
    ui::TwipRect buttonBox;
    bool buttonFirst; // in the tab order
    std::span<const char* const> verse;
    const char* closingTitle;
    std::span<const char* const> closingText;
    bool closingEnds; // closing the window ends the game
    std::optional<ui::WindowName> dblClickShows;
};

std::span<const FragmentRecord> fragmentRecords();

// A piece of verse with a button that ends the game.
class FrmFragment : public ui::Form
{
public:
    explicit FrmFragment(const FragmentRecord& record);

    static QString verse(const FragmentRecord& record);
    static QString closingText(const FragmentRecord& record);

protected:
    void build(ui::Window& window) override;
    void onLoad() override;
    void onUnload() override;

private:
    const FragmentRecord& record_;
};

} // namespace windows
