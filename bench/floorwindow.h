// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <array>

class QLabel;
class QPushButton;

namespace floorwindow {

// The controls a turn changes.
struct Controls
{
    std::array<QPushButton*, 4> take; // take 1 to 4
    QLabel* numberLeft;
    QLabel* me;
    QLabel* you;
    QLabel* display;
};

enum class Fonts { Game, Default };

// A main window of the same kind as the game's, built with the toolkit alone: the same client
// size, menus, buttons, labels, frames and texts, and the game's fonts or the toolkit's default.
Controls build(QMainWindow& window, Fonts fonts = Fonts::Game);

} // namespace floorwindow
