// SPDX-License-Identifier: MIT
// The ways a player acts on the game, each with one name, for the suites that follow them.
#pragma once

#include "game.h"

#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QTest>

#include <optional>

namespace testsupport {

enum class Route {
    New,               // the menu item New
    NewKey,            // F1
    End,               // the menu item End
    EndKey,            // F9
    Rules,             // the menu item The Game
    LetsGo,            // "Let's Go!" on the rules window
    RulesCloseBox,     // the rules window's close box
    Verdict,           // the match played out, the player taking one each turn
    Yes,               // YES on the play-again window
    No,                // NO on the play-again window
    PlayAgainLabel,    // a click on the play-again window's label
    PlayAgainDblClick, // a double-click on the play-again window's free area
    Fragment4DblClick, // a double-click on the fourth fragment window's free area
};

// Points in the play-again and fourth fragment windows' client areas: free areas, clear of
// every control, and the play-again window's label.
inline const QPoint playAgainFree(150, 97);
inline const QPoint playAgainLabel(150, 24);
inline const QPoint fragment4Free(50, 140);

// Brings the game to where the route starts, without following it: the window it acts on is up
// and the verdict's box, if any, answered.
void prepare(Game& game, Route route);

// Whether a test can follow the route here: a key reaches only the active window, and on
// Wayland only the compositor makes a window active.
bool canFollow(Route route);

// Follows the route as a player would and lets what it started run; false where a key found no
// active window.
[[nodiscard]] bool follow(Game& game, Route route);

// How a player first reaches the window; none for the main window, which the game opens.
std::optional<Route> routeTo(const QString& window);

// Opens the window as a player does, from a game as it starts.
[[nodiscard]] bool reach(Game& game, const QString& window);

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Route)

// Follows a route, or skips the test where the platform does not let a test follow it.
#define FOLLOW_OR_SKIP(game, route)                                                                \
    do {                                                                                           \
        if (!testsupport::canFollow(route))                                                        \
            QSKIP("the compositor decides which window is active");                                \
        QVERIFY(testsupport::follow(game, route));                                                 \
    } while (false)
