// SPDX-License-Identifier: MIT
// The main window and the play-again window: the match as the player plays it.
#include "support/game.h"
#include "support/golden.h"
#include "support/platform.h"
#include "support/routes.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using testsupport::Box;
using testsupport::Game;
using testsupport::Route;
using testsupport::settle;

namespace {

// Expected boxes compare as title plus text. The golden text goes through golden::shown first, so
// that it is compared in the form a box shows rather than as stored.
const Box computerWins{golden::computerWins.title, golden::shown(golden::computerWins.text)};
// The winning text depends on TALLIX_TEST_EMAIL, a macro that has to be defined when this file is
// compiled. The tests compare against this object instead of repeating the text.
const Box playerWins{golden::playerWinsTitle,
                     golden::shown(golden::playerWinsText(TALLIX_TEST_EMAIL))};
const golden::Window tallix = golden::window("frmTallix");

// One flag for each take button, in the order take 1 to take 4, as takeButtonsEnabled() gives
// them. A pile of 3 therefore reads true, true, true, false.
const QList<bool> all = {true, true, true, true};
const QList<bool> none = {false, false, false, false};

// Presses and releases a key at a window through the X server, by the key code the server's
// keymap gives the key alone, so that the platform plugin turns it into a key as it does a
// keyboard's. QTest's key events start past that step.
bool pressThroughServer(QWidget* window, xcb_keysym_t keysym)
{
    // The native interface is null when Qt does not run on X11. The connection it gives is Qt's
    // own, so it is borrowed here and must not be closed.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // X key codes lie between 8 and 255, so the count is at most 255 - 8 + 1 = 248 and fits the
    // uint8_t that the request takes.
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    // xcb allocates a reply with malloc and leaves it to the caller, so the deleter has to be free
    // and not delete. The setup above belongs to the connection and is not freed. A failed request
    // gives null, as no error pointer is passed.
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr),
        &std::free);
    if (!mapping)
        return false;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    // Zero can stand for "not found" because no real key code is below 8. The loop stops at the
    // first match.
    xcb_keycode_t code = 0;
    for (int i = 0; i < count && code == 0; ++i) {
        // The reply is a flat table with perCode keysyms for each key code. Index i * perCode is
        // the first entry of a row, the key with no modifier held. With 7 per code, the row of the
        // third code starts at 14. A keysym that sits only in a shifted column is not found, since
        // the event below carries no modifier.
        if (keysyms[i * perCode] == keysym)
            code = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
    if (code == 0)
        return false;

    // Zeroing the struct leaves the modifier state empty and the coordinates at 0. An X event is
    // 32 bytes on the wire and this struct has that size, which xcb_send_event relies on when it
    // reads from the bare pointer.
    xcb_key_press_event_t event{};
    event.detail = code;
    event.time = XCB_CURRENT_TIME;
    event.root = xcb_setup_roots_iterator(setup).data->root;
    // winId() gives the X window that the event is addressed to. Calling it makes Qt create a
    // native window if the widget has none yet.
    event.event = static_cast<xcb_window_t>(window->winId());
    event.child = XCB_NONE;
    event.same_screen = 1;
    // Press and release share one layout, so the same struct is sent twice with another response
    // type. The press has to go first. The mask picks the receivers: the server passes the event
    // to clients that selected that kind of event on the window.
    for (const auto& [type, mask] : {std::pair{XCB_KEY_PRESS, XCB_EVENT_MASK_KEY_PRESS},
                                     std::pair{XCB_KEY_RELEASE, XCB_EVENT_MASK_KEY_RELEASE}}) {
        event.response_type = static_cast<uint8_t>(type);
        xcb_send_event(connection, 0, event.event, mask, reinterpret_cast<const char*>(&event));
    }
    // xcb buffers requests, so without the flush both events could stay in this process. True
    // means that they were sent, not that the window has handled them; the caller has to wait for
    // the effect.
    xcb_flush(connection);
    return true;
}

} // namespace

// Plays matches through the real windows and checks what the player would see: texts, enabled
// buttons, visible windows and message boxes. A slot ending in _data fills the rows for the slot
// of the same name, which then runs once per row. Tests that play build their own Game, so no
// position, window or box carries over between rows. A position is reached by real takes or set
// directly with setPosition, whose pile, player's total and computer's total add up to 25 here.
// QCOMPARE and QVERIFY return from the slot on failure, so later lines may rely on earlier checks.
class TestTallix : public QObject
{
    Q_OBJECT

private slots:
    void startUpShowsOneFreshMatch()
    {
        Game game;
        // The argument is the computer's last take, which a new match keeps from the one before.
        // It is 0 here because nothing has been taken yet.
        QCOMPARE(game.board(), testsupport::freshMatch(0));
        // Closing the play-again and rules windows at start-up did not create them.
        QVERIFY(!game.session().find("frmPlayAgain"));
        QVERIFY(!game.session().find("frmRules"));
        QCOMPARE(game.text("Label1"), QString(golden::control("frmTallix", "Label1").caption));
        QCOMPARE(game.text("Label2"), QString(golden::control("frmTallix", "Label2").caption));
        QVERIFY(game.boxes.take().isEmpty());
        // Counts top-level widgets by object name, so a second main window created by accident at
        // start-up fails the test even if it is hidden.
        const auto windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget* w) { return w->objectName() == "frmTallix"; }),
                 1);
    }

    void everyWindowIsListed()
    {
        // List comparison takes order into account, so a window registered in another place fails
        // as well as one missing or added.
        QCOMPARE(testsupport::formNames(),
                 (QStringList{"frmTallix", "frmPlayAgain", "frmRules", "frmFragment1",
                              "frmFragment2", "frmFragment3", "frmFragment4", "frmFragment5"}));
    }

    void toolTips_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        // The rows come from the golden description, so a control added there is tested with no
        // change here. The same holds for the layout rows below.
        for (const golden::Control& control : tallix.controls)
            QTest::addRow("%s", control.name) << control.name << control.toolTip;
    }
    void toolTips()
    {
        QFETCH(QString, control);
        QFETCH(QString, tip);
        Game game;
        QCOMPARE(game.control<QWidget>("frmTallix", control.toLatin1().constData())->toolTip(),
                 tip);
    }

    void firstTurn_data()
    {
        QTest::addColumn<int>("take");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("you");
        QTest::addColumn<QString>("status");
        struct Row
        {
            int take;
            const char* left;
            const char* me;
            const char* you;
            const char* status;
        };
        // The pile falls by both takes of the turn. A player's take of 2 leaves 23, the computer
        // answers with 4, and 19 remain with totals of 4 and 2.
        const Row rows[] = {
            {1, "23", "1", "1", "I took 1. It is your turn"},
            {2, "19", "4", "2", "I took 4. It is your turn"},
            {3, "18", "4", "3", "I took 4. It is your turn"},
            {4, "19", "2", "4", "I took 2. It is your turn"},
        };
        for (const Row& row : rows) {
            QTest::addRow("%d", row.take)
                << row.take << row.left << row.me << row.you << row.status;
        }
    }
    void firstTurn()
    {
        QFETCH(int, take);
        Game game;
        game.take(take);
        // QTEST compares with the column of the current row directly, so these values need no
        // QFETCH.
        QTEST(game.text("lblNumberLeft"), "left");
        QTEST(game.text("lblMe"), "me");
        QTEST(game.text("lblYou"), "you");
        QTEST(game.text("lblDisplay"), "status");
        QCOMPARE(game.takeButtonsEnabled(), all);
        QVERIFY(game.boxes.take().isEmpty());
    }

    void takeButtonsFollowThePile_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<QList<bool>>("enabled");
        // A button is offered as long as the pile holds at least its number. The rows cover the
        // step at 4, where the last restriction goes, and each smaller pile down to 0.
        QTest::newRow("25") << 25 << all;
        QTest::newRow("4") << 4 << all;
        QTest::newRow("3") << 3 << QList<bool>{true, true, true, false};
        QTest::newRow("2") << 2 << QList<bool>{true, true, false, false};
        QTest::newRow("1") << 1 << QList<bool>{true, false, false, false};
        QTest::newRow("0") << 0 << none;
    }
    void takeButtonsFollowThePile()
    {
        QFETCH(int, left);
        Game game;
        game.setPosition(left, 0, 25 - left);
        QTEST(game.takeButtonsEnabled(), "enabled");
    }

    void playerEmptiesThePile()
    {
        Game game;
        game.take(1); // the computer's announcement that must stay
        game.setPosition(1, 10, 14);
        // Read after the position is set and before the last take, so that the check below shows
        // the computer did not answer a take that emptied the pile.
        const auto pick = game.state().MyPick;
        game.take(1);
        QCOMPARE(game.boxes.take(), QList<Box>{computerWins});
        QCOMPARE(game.text("lblNumberLeft"), QString("0"));
        // 10 + 1 = 11 is odd, which gives the match to the computer. Its total stays at 14 and the
        // announcement from the earlier turn stays on show.
        QCOMPARE(game.text("lblYou"), QString("11"));
        QCOMPARE(game.state().MyTotal, 14);
        QCOMPARE(game.state().MyPick, pick);
        QCOMPARE(game.text("lblDisplay"), QString("I took 1. It is your turn"));
        QCOMPARE(game.takeButtonsEnabled(), none);
        QCOMPARE(game.visible(), QStringList{"frmPlayAgain"});
        // The main window is hidden but still loaded at this point. YES later has to close it
        // before a fresh one can be loaded.
        QCOMPARE(game.loaded(), (QStringList{"frmTallix", "frmPlayAgain"}));
    }

    void computerEmptiesThePile()
    {
        Game game;
        // The player's 2 brings the total to 9 + 2 = 11 and leaves 3, which the computer takes for
        // 11 + 3 = 14. The verdict goes by the totals and not by who emptied the pile.
        game.setPosition(5, 9, 11);
        game.take(2);
        QCOMPARE(game.boxes.take(), QList<Box>{computerWins});
        QCOMPARE(game.text("lblNumberLeft"), QString("0"));
        QCOMPARE(game.text("lblMe"), QString("14"));
        QCOMPARE(game.text("lblYou"), QString("11"));
        QCOMPARE(game.text("lblDisplay"), QString("I took 3. It is your turn"));
        QCOMPARE(game.takeButtonsEnabled(), none);
        QCOMPARE(game.visible(), QStringList{"frmPlayAgain"});
    }

    void verdicts_data()
    {
        QTest::addColumn<int>("you");
        QTest::addColumn<int>("me");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The player's take of one ends the pile, then the totals decide.
        QTest::newRow("player odd") << 10 << 14 << computerWins.title << computerWins.text;
        QTest::newRow("player even") << 13 << 11 << playerWins.title << playerWins.text;
    }
    void verdicts()
    {
        QFETCH(int, you);
        QFETCH(int, me);
        Game game;
        game.setPosition(1, you, me);
        // Both start at the opposite of what is expected, so the test fails if the callback below
        // never runs.
        bool mainVisibleBehindBox = false;
        QList<bool> enabledBehindBox = all;
        // Queued before the take, because take() returns only after the verdict is over. The zero
        // timer fires once events are processed, and so sees the windows while the box is up: main
        // window still visible, buttons already disabled. After the take the main window has to be
        // hidden.
        QTimer::singleShot(0, &game.session(), [&] {
            mainVisibleBehindBox = game.main().isVisible();
            enabledBehindBox = game.takeButtonsEnabled();
        });
        game.take(1);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(game.boxes.take(), (QList<Box>{Box{title, text}}));
        QVERIFY(mainVisibleBehindBox);
        QCOMPARE(enabledBehindBox, none);
        QVERIFY(!game.main().isVisible());
        QVERIFY(game.form("frmPlayAgain").isVisible());
    }

    void wholeMatchEndsInTheComputersFavour()
    {
        Game game;
        game.playToVerdict();
        const auto boxes = game.boxes.take();
        // The size is checked before first() is called, since first() on an empty list is
        // undefined.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(), computerWins);
        QCOMPARE(game.visible(), QStringList{"frmPlayAgain"});
    }

    // YES closes the hidden main window and loads it afresh; the game must not end between.
    void yesStartsTheNextMatch_data()
    {
        QTest::addColumn<bool>("rulesOpen");
        QTest::newRow("rules closed") << false;
        QTest::newRow("rules open") << true;
    }
    void yesStartsTheNextMatch()
    {
        QFETCH(bool, rulesOpen);
        Game game;
        if (rulesOpen)
            game.trigger("mnuGame");
        game.take(3);
        // A QPointer turns null when its widget is destroyed. That tells a window that was really
        // deleted and replaced from one that was hidden and shown again.
        QPointer<QWidget> oldMain = game.main().window();
        game.playToVerdict();
        // Drops the verdict box, so that the check at the end sees only boxes raised by starting
        // the next match.
        game.boxes.take();
        // The computer's last take of the match, which the next match starts with.
        const auto pick = game.state().MyPick;
        // With a pick of 0 the comparison below could not tell a kept pick from a reset one.
        QVERIFY(pick != 0);
        QCOMPARE(game.form("frmRules").isVisible(), rulesOpen);
        QVERIFY(follow(game, Route::Yes));
        QVERIFY(!game.ended());
        QVERIFY(oldMain.isNull());
        QCOMPARE(game.board(), testsupport::freshMatch(pick));
        QVERIFY(game.boxes.take().isEmpty());
    }

    // New in the middle of a match, by the menu or by F1.
    void newMatchMidMatch_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("rulesOpen");
        QTest::newRow("menu") << Route::New << false;
        QTest::newRow("F1") << Route::NewKey << false;
        QTest::newRow("F1 with rules open") << Route::NewKey << true;
    }
    void newMatchMidMatch()
    {
        QFETCH(Route, route);
        QFETCH(bool, rulesOpen);
        Game game;
        // Moves the board away from its starting state, so that a route which did nothing would
        // fail the comparison with a fresh match.
        game.take(2);
        game.take(2);
        if (rulesOpen)
            game.trigger("mnuGame");
        // Has to be read before the route is followed, as it is the value that the new match must
        // carry over.
        const auto pick = game.state().MyPick;
        FOLLOW_OR_SKIP(game, route);
        QCOMPARE(game.board(), testsupport::freshMatch(pick));
        QVERIFY(game.boxes.take().isEmpty());
    }

    // F1 and F9 as a keyboard gives them on X11: through the server and the platform plugin.
    void keysThroughTheServer_data()
    {
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<bool>("newMatch");
        QTest::newRow("F1") << 0xffbeu << true;
        QTest::newRow("F9") << 0xffc6u << false;
    }
    void keysThroughTheServer()
    {
        QFETCH(uint, keysym);
        QFETCH(bool, newMatch);
        // Checked before the game is built: on another platform plugin there is no X server to
        // send the key to.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("keys come through an X server on X11 alone");
        Game game;
        // Leaves 25 - 2 - 4 = 19 in the pile. F1 is then seen by the return to 25, and F9 by a
        // pile that keeps its 19.
        game.take(2);
        const QString left = game.text("lblNumberLeft");
        ACTIVATE_OR_SKIP(game.main().window());
        QVERIFY(pressThroughServer(game.main().window(), keysym));
        const int deadline = 5000; // ms
        if (newMatch) {
            // The key travels to the server and back, so its effect comes at some later time.
            // Waiting on the condition ends as soon as it holds and fails after the deadline.
            QVERIFY(QTest::qWaitFor([&] { return game.text("lblNumberLeft") == "25"; }, deadline));
            QCOMPARE(game.visible(), QStringList{"frmTallix"});
        } else {
            QVERIFY(
                QTest::qWaitFor([&] { return game.visible().contains("frmFragment2"); }, deadline));
            QCOMPARE(game.text("lblNumberLeft"), left);
        }
    }

    void closingTheMainWindow_data()
    {
        QTest::addColumn<bool>("rulesOpen");
        QTest::addColumn<bool>("ended");
        // The game ends when its last window goes. With the rules open, closing the main window in
        // the middle of a match unloads it but leaves the game running. Neither row may bring up a
        // box.
        QTest::newRow("alone") << false << true;
        QTest::newRow("rules open") << true << false;
    }
    void closingTheMainWindow()
    {
        QFETCH(bool, rulesOpen);
        QFETCH(bool, ended);
        Game game;
        if (rulesOpen)
            game.trigger("mnuGame");
        game.take(1);
        testsupport::requestClose(game.main().window());
        settle();
        QVERIFY(game.boxes.take().isEmpty());
        QVERIFY(!game.main().isLoaded());
        QCOMPARE(game.ended(), ended);
    }

    // With the main window hidden, closing the play-again window would leave nothing to see.
    void closingThePlayAgainWindowEndsTheGame()
    {
        Game game;
        game.playToVerdict();
        game.boxes.take();
        testsupport::requestClose(game.form("frmPlayAgain").window());
        settle();
        QVERIFY(game.ended());
        QVERIFY(game.boxes.take().isEmpty());
    }

    void wholeMatchByKeyboard()
    {
        Game game;
        QWidget* window = game.main().window();
        ACTIVATE_OR_SKIP(window);
        QCOMPARE(QApplication::focusWidget(), game.control<QWidget>("frmTallix", "cmd1"));
        // Tab moves from the first button to the second, so the first Space in the loop takes 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), game.control<QWidget>("frmTallix", "cmd2"));
        int turns = 0;
        while (game.main().isVisible()) {
            // Asked anew in each round, because a take may disable the focused button and hand the
            // focus to another. A keyboard player must never be left without an enabled take
            // button while the match goes on.
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QVERIFY(focused->isEnabled());
            QVERIFY(focused->objectName().startsWith("cmd"));
            QTest::keyClick(focused, Qt::Key_Space);
            settle();
            ++turns;
            // Stops a match that no longer advances. Both sides take at least 1 in a full turn, so
            // 25 sticks last 13 turns at most and the limit of 20 is not met in a working match.
            QVERIFY(turns < 20);
        }
        QCOMPARE(game.boxes.take().size(), 1);
        QCOMPARE(game.visible(), QStringList{"frmPlayAgain"});
        QWidget* yes = game.control<QWidget>("frmPlayAgain", "cmdYes");
        ACTIVATE_OR_SKIP(game.form("frmPlayAgain").window());
        QCOMPARE(QApplication::focusWidget(), yes);
        // Saved before YES is pressed, for comparison with the next match.
        const auto pick = game.state().MyPick;
        QTest::keyClick(yes, Qt::Key_Space);
        settle();
        QCOMPARE(game.board(), testsupport::freshMatch(pick));
    }

    // Focus goes back to the pressed button, or the nearest one still offered.
    void focusAfterATurn_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("take");
        QTest::addColumn<QString>("focused");
        QTest::newRow("still offered") << 25 << 2 << "cmd2";
        // 7 left, the player takes 4, the computer 2: one left, only 1 is offered.
        QTest::newRow("no longer offered") << 7 << 4 << "cmd1";
    }
    void focusAfterATurn()
    {
        QFETCH(int, left);
        QFETCH(int, take);
        Game game;
        // An odd pile gives the player 0 and the computer the rest, so 7 left means 0 and 18. An
        // even pile gives the player 1. Either way the three numbers add up to 25 and the
        // computer's total is even, which fixes the parity its answer starts from.
        game.setPosition(left, left % 2 == 1 ? 0 : 1, 25 - left - (left % 2 == 1 ? 0 : 1));
        QWidget* window = game.main().window();
        ACTIVATE_OR_SKIP(window);
        QWidget* button = game.control<QWidget>(
            "frmTallix", QByteArray("cmd" + QByteArray::number(take)).constData());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        QVERIFY(QApplication::focusWidget());
        QTEST(QApplication::focusWidget()->objectName(), "focused");
    }

    // The focus stays where it is through a take: every move of it may ask the compositor to
    // activate the window. Only a pressed button no longer offered hands it on, straight to the
    // nearest that is.
    void takeLeavesTheFocusAlone_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("take");
        QTest::addColumn<QStringList>("moves");
        // After a first take of 1 to 4, the pile is at 23, 19, 18 or 19. All four buttons are
        // still offered, so no focus move is expected.
        for (int take = 1; take <= 4; ++take)
            QTest::addRow("%d", take) << 25 << take << QStringList();
        // 7 left, the player takes 4, the computer 2: one left, only 1 is offered.
        QTest::newRow("no longer offered") << 7 << 4 << QStringList{"cmd4 to cmd1"};
    }
    void takeLeavesTheFocusAlone()
    {
        QFETCH(int, left);
        QFETCH(int, take);
        QFETCH(QStringList, moves);
        Game game;
        game.setPosition(left, left % 2 == 1 ? 0 : 1, 25 - left - (left % 2 == 1 ? 0 : 1));
        ACTIVATE_OR_SKIP(game.main().window());
        QWidget* button = game.control<QWidget>(
            "frmTallix", QByteArray("cmd" + QByteArray::number(take)).constData());
        button->setFocus(Qt::TabFocusReason);
        // Lets the focus change made here finish before the watch begins, so that it is not
        // recorded as part of the take.
        settle();
        QStringList moved;
        const auto name = [](const QWidget* widget) {
            return widget ? widget->objectName() : QStringLiteral("nothing");
        };
        // Records each focus change as "old to new". A detour would show as an extra entry, such
        // as "cmd4 to nothing", even if the focus ended on the right button.
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&](QWidget* old, QWidget* now) { moved << name(old) + " to " + name(now); });
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        // The lambda writes to a local list, while the connection is tied to the test object,
        // which outlives this slot. Locals are destroyed in reverse order, so the list goes before
        // the game, and a focus change during the game's teardown would write to a dead list.
        disconnect(watch);
        // Shows that the key press really took a turn; without it, a press that did nothing would
        // also leave the focus alone. For the last row, 7 - 4 - 2 = 1.
        QCOMPARE(game.state().SticksLeft, left - take - game.state().MyPick);
        QCOMPARE(moved, moves);
        QCOMPARE(name(QApplication::focusWidget()),
                 moves.isEmpty() ? button->objectName() : QStringLiteral("cmd1"));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("box");
        for (const golden::Control& control : tallix.controls)
            QTest::addRow("%s", control.name) << control.name << control.box.toPixels();
    }
    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, box);
        Game game;
        QWidget* widget = game.control<QWidget>("frmTallix", control.toLatin1().constData());
        // geometry() is relative to the parent widget and leaves its contents out of account, so
        // the golden box has to use the same origin.
        QCOMPARE(widget->geometry(), box);
    }

    void looks()
    {
        Game game;
        auto* pile = game.control<QLabel>("frmTallix", "lblNumberLeft");
        QCOMPARE(pile->frameShape(), QFrame::Box);
        QCOMPARE(pile->frameShadow(), QFrame::Plain);
        QCOMPARE(pile->backgroundRole(), QPalette::Base);
        QCOMPARE(pile->foregroundRole(), QPalette::WindowText);
        // Tests the horizontal flag by itself; the vertical alignment is free to differ.
        QVERIFY(pile->alignment() & Qt::AlignHCenter);
        for (const char* name : {"lblDisplay", "lblMe", "lblYou"}) {
            auto* label = game.control<QLabel>("frmTallix", name);
            QCOMPARE(label->frameShadow(), QFrame::Sunken);
        }
        for (const char* name : {"Label1", "Label2"}) {
            auto* label = game.control<QLabel>("frmTallix", name);
            QCOMPARE(label->frameShape(), QFrame::Box);
            QCOMPARE(label->backgroundRole(), QPalette::Button);
        }
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pixels");
        QTest::newRow("lblNumberLeft") << "lblNumberLeft" << 160;
        QTest::newRow("lblMe") << "lblMe" << 67;
        QTest::newRow("lblYou") << "lblYou" << 67;
        QTest::newRow("lblDisplay") << "lblDisplay" << 16;
    }
    void fonts()
    {
        QFETCH(QString, control);
        QFETCH(int, pixels);
        Game game;
        const QFont font =
            game.control<QWidget>("frmTallix", control.toLatin1().constData())->font();
        // Arial where it is installed, else the first stand-in that is.
        const QString family = testsupport::firstInstalled(testsupport::arialFaces);
        // firstInstalled() gives an empty string when it finds none of the faces. In that case the
        // label is expected to carry the full list.
        QCOMPARE(font.families(), family.isEmpty() ? testsupport::arialFaces : QStringList{family});
        QCOMPARE(font.pixelSize(), pixels);
        QVERIFY(!font.bold() && !font.italic() && !font.underline() && !font.strikeOut());
    }

    // The widest text each label shows must fit inside its border.
    void textsFit_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("pile") << "lblNumberLeft"
                              << "25";
        QTest::newRow("my total") << "lblMe"
                                  << "16";
        QTest::newRow("your total") << "lblYou"
                                    << "25";
        QTest::newRow("status") << "lblDisplay"
                                << "I took 4. It is your turn";
        QTest::newRow("ME") << "Label1"
                            << "ME";
        QTest::newRow("YOU") << "Label2"
                             << "YOU";
    }
    void textsFit()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        Game game;
        auto* label = game.control<QLabel>("frmTallix", control.toLatin1().constData());
        const QFontMetrics metrics(label->font());
        // contentsRect() leaves out the frame, so text that would run into the border counts as
        // too wide.
        const QRect inside = label->contentsRect();
        QVERIFY2(metrics.horizontalAdvance(text) <= inside.width(), qPrintable(text));
        // The height is that of the drawn glyphs, not of a full text line. In the large fonts a
        // line includes room for ascenders and descenders that digits do not fill.
        QVERIFY2(metrics.tightBoundingRect(text).height() <= inside.height(), qPrintable(text));
    }

    // Each item where the menus list it, with its caption and shortcut; one that shows a window
    // shows it.
    void menus_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("item");
        const auto menus = golden::menus();
        // Rows carry the two indices rather than names, since the test also checks that menus and
        // items stand at the same places in the menu bar.
        for (std::size_t m = 0; m < menus.size(); ++m) {
            for (std::size_t i = 0; i < menus[m].items.size(); ++i)
                QTest::addRow("%s", menus[m].items[i].name) << int(m) << int(i);
        }
    }
    void menus()
    {
        QFETCH(int, menu);
        QFETCH(int, item);
        const golden::Menu& wanted = golden::menus()[std::size_t(menu)];
        const golden::MenuItem& entry = wanted.items[std::size_t(item)];
        Game game;
        const auto bar = game.main().window()->menuBar()->actions();
        // Comes before the indexing below, so that a missing menu is reported as a wrong count
        // instead of an access past the end. The item count serves the same purpose further down.
        QCOMPARE(bar.size(), qsizetype(golden::menus().size()));
        QCOMPARE(bar[menu]->menu()->objectName(), QString(wanted.name));
        QCOMPARE(bar[menu]->text(), QString(wanted.caption));
        const auto items = bar[menu]->menu()->actions();
        QCOMPARE(items.size(), qsizetype(wanted.items.size()));
        QAction* action = items[item];
        QCOMPARE(action->objectName(), QString(entry.name));
        QCOMPARE(action->text(), QString(entry.caption));
        QCOMPARE(action->shortcut(), QKeySequence::fromString(entry.shortcut));
        // The field is null for an item that shows no window. For the others the window has to be
        // hidden beforehand, or its being visible afterwards would prove nothing about the item.
        if (entry.shows) {
            QVERIFY(!game.form(entry.shows).isVisible());
            game.trigger(entry.name);
            QVERIFY(game.form(entry.shows).isVisible());
        }
    }

    void playAgainWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("caption");
        for (const golden::Control& control : golden::window("frmPlayAgain").controls) {
            QTest::addRow("%s", control.name)
                << control.name << control.box.toPixels() << control.caption;
        }
    }
    void playAgainWindow()
    {
        QFETCH(QString, control);
        QFETCH(QRect, box);
        QFETCH(QString, caption);
        Game game;
        // The play-again window is not created at start-up, so a match has to be played out before
        // its controls can be measured.
        game.playToVerdict();
        ui::Form& form = game.form("frmPlayAgain");
        QWidget* widget = form.control<QWidget>(control.toLatin1().constData());
        QCOMPARE(widget->geometry(), box);
        // Read as a property by name, so labels and buttons can be handled alike without a cast to
        // their class.
        const QString text = widget->property("text").toString();
        QCOMPARE(text, caption);
        const QFontMetrics metrics(widget->font());
        QVERIFY(metrics.horizontalAdvance(text) <= box.width());
        QVERIFY(metrics.height() <= box.height());
    }

    // The window's procedures reach its controls only while it is loaded: once it has gone, a
    // position set from outside changes nothing, whether the window went by a close or at the
    // end of the game, and a window loaded again is shown through its own controls.
    void controlsGoWithTheirWindow_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::newRow("closed") << false;
        QTest::newRow("game ended") << true;
    }
    void controlsGoWithTheirWindow()
    {
        QFETCH(bool, ended);
        Game game;
        QPointer<QWidget> window = game.main().window();
        if (ended)
            game.session().end();
        else
            game.main().close();
        testsupport::settle();
        QVERIFY(!window);
        QVERIFY(!game.main().isLoaded());
        // Must neither touch the destroyed controls nor load the window again, which the null
        // check that follows confirms.
        game.setPosition(2, 11, 12);
        QVERIFY(!game.main().window());
        QVERIFY(game.ended());
    }

    void controlsOfAWindowLoadedAgain()
    {
        Game game;
        game.playToVerdict();
        game.boxes.take();
        QVERIFY(follow(game, Route::Yes));
        // Two left offers the first two buttons. If the code still held the buttons of the closed
        // window, the new ones would stay as a fresh match has them, with all four enabled.
        game.setPosition(2, 11, 12);
        QCOMPARE(game.takeButtonsEnabled(), (QList<bool>{true, true, false, false}));
    }

    void rangeFailureIsReportedAndEndsTheGame()
    {
        Game game;
        // Written straight into the state, since takes from a pile of 25 could never bring the
        // total this high. The take then needs 254 + 4 = 258, which is past the range, and the
        // failure has to name the variable and end the game.
        game.state().YourTotal = 254;
        game.take(4);
        QCOMPARE(game.boxes.take(), (QList<Box>{Box{tallix.caption, "Overflow in YourTotal"}}));
        QVERIFY(game.ended());
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output for it is included
// below, after the full definition it needs.
TALLIX_TEST_MAIN(TestTallix)
#include "tst_tallix.moc"
