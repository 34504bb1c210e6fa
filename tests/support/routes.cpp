// SPDX-License-Identifier: MIT
#include "routes.h"

#include "platform.h"

#include <QPushButton>

namespace testsupport {

namespace {

// Carries out each named route on a running game with clicks, keys and menu triggers. A route
// takes two stages: prepare brings up the window it starts from, then follow performs the act
// itself and settles the events it caused. follow does not bring those windows up, so prepare must
// have run first. reach chains both for the route that routeTo picks for a window.
bool press(Game& game, Qt::Key key)
{
    QWidget* window = game.main().window();
    if (!activate(window))
        return false;
    QTest::keyClick(window, key);
    return true;
}

void clickButton(Game& game, const QString& window, const char* button)
{
    QTest::mouseClick(game.control<QPushButton>(window, button), Qt::LeftButton);
}

} // namespace

void prepare(Game& game, Route route)
{
    switch (route) {
    // These start at the main window, which the game opens itself, so nothing needs bringing up.
    case Route::New:
    case Route::NewKey:
    case Route::End:
    case Route::EndKey:
    case Route::Rules:
    case Route::Verdict:
        return;
    case Route::LetsGo:
    case Route::RulesCloseBox:
        game.trigger("mnuGame");
        return;
    case Route::Yes:
    case Route::No:
    case Route::PlayAgainLabel:
    case Route::PlayAgainDblClick:
    case Route::Fragment4DblClick:
        game.playToVerdict();
        // Drops the verdict box's record, so that a later take() returns only boxes answered after
        // this point.
        game.boxes.take();
        // The fourth fragment window is reached from the play-again window, so this route needs
        // one step more; settling lets it come up before follow looks for it.
        if (route == Route::Fragment4DblClick) {
            doubleClick(game.form("frmPlayAgain").window()->client(), playAgainFree);
            settle();
        }
        return;
    }
}

bool canFollow(Route route)
{
    return (route != Route::NewKey && route != Route::EndKey) || programActivatesWindows();
}

bool follow(Game& game, Route route)
{
    // Only the key routes can turn this false, when press cannot make the window active.
    bool followed = true;
    switch (route) {
    case Route::New:
        game.trigger("mnuNew");
        break;
    case Route::NewKey:
        followed = press(game, Qt::Key_F1);
        break;
    case Route::End:
        game.trigger("mnuEnd");
        break;
    case Route::EndKey:
        followed = press(game, Qt::Key_F9);
        break;
    case Route::Rules:
        game.trigger("mnuGame");
        break;
    case Route::LetsGo:
        clickButton(game, "frmRules", "cmdLetsgo");
        break;
    case Route::RulesCloseBox:
        requestClose(game.form("frmRules").window());
        break;
    case Route::Verdict:
        game.playToVerdict();
        break;
    case Route::Yes:
        clickButton(game, "frmPlayAgain", "cmdYes");
        break;
    case Route::No:
        clickButton(game, "frmPlayAgain", "cmdNo");
        break;
    case Route::PlayAgainLabel:
        click(game.form("frmPlayAgain").window()->client(), playAgainLabel);
        break;
    case Route::PlayAgainDblClick:
        doubleClick(game.form("frmPlayAgain").window()->client(), playAgainFree);
        break;
    case Route::Fragment4DblClick:
        doubleClick(game.form("frmFragment4").window()->client(), fragment4Free);
        break;
    }
    settle();
    return followed;
}

std::optional<Route> routeTo(const QString& window)
{
    struct Way
    {
        const char* window;
        std::optional<Route> route;
    };
    static const Way ways[] = {
        {"frmTallix", std::nullopt},
        {"frmPlayAgain", Route::Verdict},
        {"frmRules", Route::Rules},
        {"frmFragment1", Route::No},
        {"frmFragment2", Route::End},
        {"frmFragment3", Route::PlayAgainLabel},
        {"frmFragment4", Route::PlayAgainDblClick},
        {"frmFragment5", Route::Fragment4DblClick},
    };
    for (const Way& way : ways) {
        if (window == QLatin1String(way.window))
            return way.route;
    }
    // An unknown name stops the run here: returned as nullopt, it would pass for the main window
    // and reach would report success.
    qFatal("no route to %s", qPrintable(window));
    return std::nullopt;
}

bool reach(Game& game, const QString& window)
{
    const std::optional<Route> route = routeTo(window);
    if (!route)
        return true;
    // For frmFragment5, prepare plays to the verdict and double-clicks the play-again window, then
    // follow double-clicks the fourth fragment window.
    prepare(game, *route);
    return follow(game, *route);
}

} // namespace testsupport
