// SPDX-License-Identifier: MIT
// What a screen reader is told while a blind player plays: one sentence after every turn, at the
// end of a match and at a new one, what each label of the board shows, and the names, roles and
// descriptions of every window and control.
#include "support/game.h"
#include "support/golden.h"
#include "support/platform.h"
#include "support/routes.h"
#include "ui/controls.h"
#include "ui/desktop/announcer.h"
#include "windows/names.h"

#include <QAccessible>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

using testsupport::Game;
using testsupport::Route;

namespace {

struct Heard
{
    QString sentence;
    bool boxOpen;     // a modal message box was already up
    bool windowShown; // the main window was on the screen
    QObject* source;
    bool assertive; // said before what the reader was told since; only Qt 6.8's event tells
};

// Announcements, as this Qt makes them: Qt 6.8's announcement event, or before it an object of
// the notification role reporting that it is shown.
QList<Heard> heard;
// What a reader follows, in order: "focus <control>" and "say <sentence>".
QStringList told;
// The texts labels reported as changed, by label.
QList<QPair<QString, QString>> textChanges;
// Window moves as AT-SPI reports them, "activate <window>" or "deactivate <window>", from the
// state the window gives as the toolkit tells of the change; and the windows focus was reported
// in.
QStringList activations;
QStringList focusedIn;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
constexpr const char* path = "Qt's announcement event";
#else
constexpr const char* path = "a notification object shown";
#endif

struct Announcement
{
    QString sentence;
    bool assertive = false;
};

std::optional<Announcement> announcement(QAccessibleEvent* event, QAccessibleInterface* iface)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    Q_UNUSED(iface);
    if (event->type() == QAccessible::Announcement) {
        const auto* announced = static_cast<QAccessibleAnnouncementEvent*>(event);
        return Announcement{announced->message(),
                            announced->politeness() ==
                                QAccessible::AnnouncementPoliteness::Assertive};
    }
#else
    if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification)
        return Announcement{iface->text(QAccessible::Name)};
#endif
    return std::nullopt;
}

void record(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface)
        return;
    if (const auto said = announcement(event, iface)) {
        const QWidget* main = Game::running() ? Game::running()->main().window() : nullptr;
        heard.append({said->sentence, QApplication::activeModalWidget() != nullptr,
                      main && main->isVisible(), event->object(), said->assertive});
        told.append(QStringLiteral("say ") + said->sentence);
    } else if (event->type() == QAccessible::Focus) {
        told.append(QStringLiteral("focus ") + event->object()->objectName());
        if (auto* widget = qobject_cast<QWidget*>(event->object()))
            focusedIn.append(widget->window()->objectName());
    } else if (event->type() == QAccessible::StateChanged &&
               static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active &&
               iface->role() == QAccessible::Window) {
        const bool boxUp = QApplication::activeModalWidget() != nullptr;
        activations.append(
            (iface->state().active ? QStringLiteral("activate ") : QStringLiteral("deactivate ")) +
            event->object()->objectName() + (boxUp ? QStringLiteral(" under a box") : QString()));
    } else if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        textChanges.append({event->object()->objectName(), update->textInserted()});
    }
}

QStringList sentences()
{
    QStringList all;
    for (const Heard& h : heard)
        all.append(h.sentence);
    return all;
}

QString newMatch()
{
    return QStringLiteral("New match. 25 matchsticks. Your turn.");
}

// Waits until the new game's window has been presented and its opening position said, then
// forgets what was said so far.
bool opened()
{
    if (!QTest::qWaitFor([] { return !heard.isEmpty(); }))
        return false;
    testsupport::settle();
    const bool once = sentences() == QStringList{newMatch()};
    heard.clear();
    told.clear();
    textChanges.clear();
    return once;
}

// The accessible item of a main window's menu item, as a reader finds it in its menu.
QAccessibleInterface* menuItem(Game& game, const QString& name)
{
    auto* action = game.main().window()->findChild<QAction*>(name);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(action->parent());
    for (int i = 0; i < menu->childCount(); ++i) {
        if (menu->child(i)->object() == action)
            return menu->child(i);
    }
    return nullptr;
}

// A state as its flags, for one comparison of them all.
quint64 flags(QAccessible::State state)
{
    static_assert(sizeof(state) == sizeof(quint64));
    quint64 bits = 0;
    std::memcpy(&bits, &state, sizeof bits);
    return bits;
}

// Where a match is under way, presses keys written as Qt writes them ("Alt+A:G"), each on the
// open menu if one is open, else on the main window; from the item's open menu where asked.
std::optional<testsupport::Board> pressed(const QString& item, const QString& keys, bool inMenu)
{
    Game game;
    game.take(2);
    QWidget* window = game.main().window();
    if (!testsupport::activate(window))
        return std::nullopt;
    if (inMenu) {
        auto* menu = qobject_cast<QMenu*>(window->findChild<QAction*>(item)->parent());
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        if (!QTest::qWaitForWindowExposed(menu))
            return std::nullopt;
    }
    for (const QString& step : keys.split(u':', Qt::SkipEmptyParts)) {
        const QKeyCombination key = QKeySequence::fromString(step, QKeySequence::NativeText)[0];
        QWidget* receiver = QApplication::activePopupWidget();
        QTest::keyClick(receiver ? receiver : window, key.key(), key.keyboardModifiers());
        testsupport::settle();
    }
    return game.board();
}

// A row for each window's text box; where asked, another with the box scrolled to its end.
void textBoxRows(bool scrolledToo)
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("scrolled");
    for (const golden::Window& window : golden::windows()) {
        for (const golden::Control& control : window.controls) {
            if (control.kind != golden::Kind::TextBox)
                continue;
            QTest::addRow("%s", window.name) << window.name << control.name << false;
            if (scrolledToo)
                QTest::addRow("%s scrolled", window.name) << window.name << control.name << true;
        }
    }
}

// A line as the box lays it out: from its first character to past its last, the space it breaks
// at included, and where the box draws it on the screen.
struct LaidLine
{
    int start;
    int end;
    QRect drawn;
};

QList<LaidLine> laidLines(const QPlainTextEdit& box)
{
    QList<LaidLine> lines;
    const QPoint origin = box.viewport()->mapToGlobal(QPoint(0, 0));
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const int start = block.position() + line.textStart();
            QTextCursor cursor(box.document());
            cursor.setPosition(start);
            lines.append(
                {start, start + line.textLength(), box.cursorRect(cursor).translated(origin)});
        }
    }
    return lines;
}

// A range's extents as Qt's AT-SPI bridge answers a reader: the cells of its characters joined,
// the one at its end included.
QRect rangeExtents(const QAccessibleTextInterface& text, int start, int end)
{
    QRect joined;
    for (int i = start; i <= end; ++i)
        joined |= text.characterRect(i);
    return joined;
}

// What a reader is given for a unit of text: the text, where it starts and where it ends.
struct TextRead
{
    QString text;
    int start = 0;
    int end = 0;
    bool operator==(const TextRead&) const = default;
};

char* toString(const TextRead& read)
{
    return QTest::toString(
        QStringLiteral("%1-%2 '%3'").arg(read.start).arg(read.end).arg(read.text));
}

enum class Side { At, Before, After };

TextRead read(const QAccessibleTextInterface& text, Side side, int offset,
              QAccessible::TextBoundaryType boundary)
{
    TextRead got;
    switch (side) {
    case Side::At:
        got.text = text.textAtOffset(offset, boundary, &got.start, &got.end);
        break;
    case Side::Before:
        got.text = text.textBeforeOffset(offset, boundary, &got.start, &got.end);
        break;
    case Side::After:
        got.text = text.textAfterOffset(offset, boundary, &got.start, &got.end);
        break;
    }
    return got;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(record);
        // What a screen reader's arrival does; QT_ACCESSIBILITY=0 only keeps the bridge away.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        qInfo("Announcements travel as %s", path);
        // Where nothing activates a window, every sentence waits out the announcer's fallback;
        // a shorter one takes the same path.
        if (!testsupport::programActivatesWindows())
            ui::setPresentationWait(std::chrono::milliseconds(200));
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }
    void init()
    {
        heard.clear();
        told.clear();
        textChanges.clear();
        activations.clear();
        focusedIn.clear();
    }

    // The opening position is said once, after the reader has been told of the window and its
    // focused button, and not again when the window is activated once more. Where the compositor
    // activates nothing, it is said all the same once the window is up.
    void openingIsAnnounced()
    {
        Game game;
        QCOMPARE(sentences(), QStringList());
        QVERIFY(QTest::qWaitFor([] { return !heard.isEmpty(); }));
        testsupport::settle();
        QVERIFY(heard.front().windowShown);
        QVERIFY(!heard.front().boxOpen);
        if (!testsupport::programActivatesWindows()) {
            QCOMPARE(sentences(), QStringList{newMatch()});
            game.trigger("mnuGame");
            testsupport::settle();
            QCOMPARE(sentences(), QStringList{newMatch()});
            return;
        }
        QVERIFY(game.main().window()->isActiveWindow());
        QCOMPARE(told, (QStringList{"focus cmd1", "say " + newMatch()}));

        game.trigger("mnuGame");
        QVERIFY(testsupport::activate(game.form("frmRules").window()));
        QVERIFY(testsupport::activate(game.main().window()));
        testsupport::settle();
        QCOMPARE(sentences(), QStringList{newMatch()});
    }

    void turnIsAnnounced_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("yours");
        QTest::addColumn<int>("take");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("over");
        QTest::newRow("first turn")
            << 25 << 0 << 0 << 2 << "You took 2. I took 4. 19 left. Me 4, you 2. Your turn."
            << false;
        QTest::newRow("one left") << 5 << 13 << 7 << 1
                                  << "You took 1. I took 3. 1 left. Me 16, you 8. Your turn."
                                  << false;
        QTest::newRow("computer empties the pile")
            << 5 << 10 << 10 << 1 << "You took 1. I took 4. 0 left. Me 14, you 11." << true;
        QTest::newRow("player empties the pile")
            << 1 << 16 << 8 << 1 << "You took 1. 0 left. Me 16, you 9." << true;
        QTest::newRow("player empties the pile with 3")
            << 3 << 12 << 10 << 3 << "You took 3. 0 left. Me 12, you 13." << true;
    }
    void turnIsAnnounced()
    {
        QFETCH(int, left);
        QFETCH(int, mine);
        QFETCH(int, yours);
        QFETCH(int, take);
        QFETCH(QString, sentence);
        QFETCH(bool, over);
        Game game;
        QVERIFY(opened());
        game.setPosition(left, yours, mine);
        game.take(take);
        QCOMPARE(sentences(), QStringList{sentence});
        // Spoken while the window is still up and before the verdict box takes the focus.
        QVERIFY(heard.front().windowShown);
        QVERIFY(!heard.front().boxOpen);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // A reader told of the box already says the last take first.
        QCOMPARE(heard.front().assertive, over);
#endif
        QCOMPARE(game.boxes.take().size(), over ? 1 : 0);
    }

    // A whole match through the real buttons, the player taking one each turn: each take is
    // announced once, with the numbers the board shows; a button that cannot be pressed
    // announces nothing.
    void wholeMatch()
    {
        struct Turn
        {
            const char* left;
            const char* mine;
            const char* yours;
            const char* sentence;
        };
        const Turn script[] = {
            {"23", "1", "1", "You took 1. I took 1. 23 left. Me 1, you 1. Your turn."},
            {"19", "4", "2", "You took 1. I took 3. 19 left. Me 4, you 2. Your turn."},
            {"17", "5", "3", "You took 1. I took 1. 17 left. Me 5, you 3. Your turn."},
            {"13", "8", "4", "You took 1. I took 3. 13 left. Me 8, you 4. Your turn."},
            {"11", "9", "5", "You took 1. I took 1. 11 left. Me 9, you 5. Your turn."},
            {"7", "12", "6", "You took 1. I took 3. 7 left. Me 12, you 6. Your turn."},
            {"5", "13", "7", "You took 1. I took 1. 5 left. Me 13, you 7. Your turn."},
            {"1", "16", "8", "You took 1. I took 3. 1 left. Me 16, you 8. Your turn."},
            {"0", "16", "9", "You took 1. 0 left. Me 16, you 9."},
        };
        Game game;
        QVERIFY(opened());
        for (const Turn& turn : script) {
            QVERIFY(game.main().isVisible());
            const qsizetype before = heard.size();
            game.take(1);
            QCOMPARE(heard.size(), before + 1);
            QCOMPARE(heard.back().sentence, QString(turn.sentence));
            QCOMPARE(game.text("lblNumberLeft"), QString(turn.left));
            QCOMPARE(game.text("lblMe"), QString(turn.mine));
            QCOMPARE(game.text("lblYou"), QString(turn.yours));
        }
        QVERIFY(!game.main().isVisible());
        QCOMPARE(game.boxes.take().size(), 1);
        const qsizetype atEnd = heard.size();
        QCOMPARE(atEnd, qsizetype(std::size(script)));
        // The hidden window's buttons are all disabled: no more turns, no more sentences.
        for (const char* name : {"cmd1", "cmd2", "cmd3", "cmd4"})
            QTest::mouseClick(game.control<QPushButton>("frmTallix", name), Qt::LeftButton);
        testsupport::settle();
        QCOMPARE(heard.size(), atEnd);
    }

    void disabledButtonsAnnounceNothing()
    {
        Game game;
        QVERIFY(opened());
        game.setPosition(2, 10, 13);
        game.take(3);
        game.take(4);
        QCOMPARE(sentences(), QStringList());
        game.take(2);
        QCOMPARE(sentences(), QStringList{"You took 2. 0 left. Me 13, you 12."});
    }

    void newMatchIsAnnounced_data()
    {
        QTest::addColumn<Route>("route");
        // A shortcut reaches only the active window.
        QTest::newRow("F1") << Route::NewKey;
        QTest::newRow("menu New") << Route::New;
        QTest::newRow("YES") << Route::Yes;
    }
    void newMatchIsAnnounced()
    {
        QFETCH(Route, route);
        Game game;
        QVERIFY(opened());
        game.take(2);
        testsupport::prepare(game, route);
        const int pick = game.state().MyPick;
        heard.clear();
        FOLLOW_OR_SKIP(game, route);
        // Once the window shown again has been presented.
        QVERIFY(QTest::qWaitFor([] { return sentences().contains(newMatch()); }));
        testsupport::settle();
        QCOMPARE(sentences().last(), newMatch());
        QCOMPARE(sentences().count(newMatch()), 1);
        QVERIFY(heard.back().windowShown);
        QVERIFY(!heard.back().assertive);
        QCOMPARE(game.board(), testsupport::freshMatch(pick));
    }

    // What speaks is not seen, takes no focus or click, and is no control of the window's layout:
    // Qt 6.8's announcements come from the window itself, before it a hidden notification object.
    void announcerIsInvisible()
    {
        Game game;
        QVERIFY(opened());
        ui::Window* window = game.main().window();
        const QList<QWidget*> widgets = window->findChildren<QWidget*>();
        game.take(2);
        QWidget* notice = nullptr;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
            if (iface && iface->role() == QAccessible::Notification) {
                QVERIFY(!notice);
                notice = child;
            }
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QVERIFY(!notice);
        QCOMPARE(heard.back().source, window);
        QCOMPARE(window->findChildren<QWidget*>(), widgets);
#else
        QVERIFY(notice);
        QCOMPARE(heard.back().source, notice);
        QVERIFY(widgets.contains(notice)); // made for the opening position
        QVERIFY(notice->geometry().isEmpty());
        QVERIFY(!notice->isVisible());
        QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
        QVERIFY(notice->parentWidget() != window->client());
        QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name),
                 heard.back().sentence);
#endif
        game.take(1);
        QCOMPARE(heard.size(), 2);
    }

    // A take by keyboard: the focus stays on the pressed button, or goes straight to the nearest
    // one still offered before the sentence, so that a reader following the focus says nothing
    // else and cuts nothing off.
    void focusGoesStraightBack_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("take");
        QTest::addColumn<QString>("focused");
        for (int take = 1; take <= 4; ++take)
            QTest::addRow("%d", take) << 25 << 0 << take << QStringLiteral("cmd%1").arg(take);
        // The player takes 4 of 7, the computer 2: only 1 is offered.
        QTest::newRow("no longer offered") << 7 << 18 << 4 << "cmd1";
    }
    void focusGoesStraightBack()
    {
        QFETCH(int, left);
        QFETCH(int, mine);
        QFETCH(int, take);
        QFETCH(QString, focused);
        Game game;
        QVERIFY(opened());
        game.setPosition(left, 25 - left - mine, mine);
        auto* button = game.control<QPushButton>(
            "frmTallix", QByteArray("cmd" + QByteArray::number(take)).constData());
        // Focus is reported only within the active window.
        ACTIVATE_OR_SKIP(game.main().window());
        button->setFocus(Qt::TabFocusReason);
        testsupport::settle();
        told.clear();
        QTest::keyClick(button, Qt::Key_Space);
        testsupport::settle();
        QCOMPARE(heard.size(), 1);
        QCOMPARE(told.last(), "say " + heard.front().sentence);
        // A button still offered keeps the focus: no focus is reported at all.
        QCOMPARE(told.first(told.size() - 1),
                 focused == button->objectName() ? QStringList() : QStringList{"focus " + focused});
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void controlsSpeak_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // The description is the control's tool tip; the name its caption, unless it has a name
        // of its own. The main window's labels are read in labelsReadWhatTheyShow.
        for (const golden::Window& window : golden::windows()) {
            for (const golden::Control& control : window.controls) {
                const bool board = window.name == testsupport::tallixName();
                if (board && control.kind == golden::Kind::Label)
                    continue;
                const QAccessible::Role role =
                    control.kind == golden::Kind::Button  ? QAccessible::Button
                    : control.kind == golden::Kind::Label ? QAccessible::StaticText
                                                          : QAccessible::EditableText;
                QTest::addRow("%s %s", window.name, control.name)
                    << window.name << control.name << int(role)
                    << (control.accessibleName ? control.accessibleName : control.caption)
                    << control.toolTip;
            }
        }
    }
    void controlsSpeak()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Game game;
        game.openEveryWindow();
        QWidget* widget = game.form(form).control<QWidget>(control.toLatin1().constData());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), description);
        if (role == QAccessible::EditableText) {
            QAccessibleTextInterface* text = iface->textInterface();
            QVERIFY(text);
            QVERIFY(text->characterCount() > 100);
            QVERIFY(iface->state().readOnly);
        }
    }

    // A way in that only a pointer would find, a click on a label or a double-click on a window's
    // free area, is a reader's action too, and leads where the pointer leads.
    void waysInAreActions_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control"); // empty: the window's free area
        QTest::newRow("play-again label") << Route::PlayAgainLabel << "frmPlayAgain"
                                          << "Label1";
        QTest::newRow("play-again free area") << Route::PlayAgainDblClick << "frmPlayAgain"
                                              << "";
        QTest::newRow("fourth fragment's free area") << Route::Fragment4DblClick << "frmFragment4"
                                                     << "";
    }
    void waysInAreActions()
    {
        QFETCH(Route, route);
        QFETCH(QString, form);
        QFETCH(QString, control);
        QString target;
        for (const QString& name : testsupport::formNames()) {
            if (testsupport::routeTo(name) == route)
                target = name;
        }
        QVERIFY(!target.isEmpty());
        testsupport::Board byPointer;
        {
            Game game;
            testsupport::prepare(game, route);
            QVERIFY(testsupport::follow(game, route));
            byPointer = game.board();
        }
        QVERIFY(byPointer.visible.contains(target));

        Game game;
        testsupport::prepare(game, route);
        QVERIFY(!game.form(target).isVisible());
        QWidget* widget = control.isEmpty()
                              ? game.form(form).window()->client()
                              : game.form(form).control<QWidget>(control.toLatin1().constData());
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(widget)->actionInterface();
        QVERIFY(actions);
        const QString press = QAccessibleActionInterface::pressAction();
        QCOMPARE(actions->actionNames(), QStringList{press});
        QCOMPARE(actions->keyBindingsForAction(press), QStringList());
        actions->doAction(press);
        testsupport::settle();
        QCOMPARE(game.board(), byPointer);
    }

    // Labels and free areas that react to nothing offer nothing to do, and a free area reads as
    // any plain surface does, action or none.
    void onlyWaysInAreActions_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control"); // empty: the window's free area
        QTest::addColumn<bool>("reacts");
        const auto reacting = [](const QString& form, const QString& control) {
            return (form == "frmPlayAgain" && (control == "Label1" || control.isEmpty())) ||
                   (form == "frmFragment4" && control.isEmpty());
        };
        for (const golden::Window& window : golden::windows()) {
            QTest::addRow("%s free area", window.name)
                << window.name << QString() << reacting(window.name, QString());
            for (const golden::Control& control : window.controls) {
                if (control.kind != golden::Kind::Button)
                    QTest::addRow("%s %s", window.name, control.name)
                        << window.name << control.name << reacting(window.name, control.name);
            }
        }
    }
    void onlyWaysInAreActions()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(bool, reacts);
        Game game;
        game.openEveryWindow();
        QWidget* widget = control.isEmpty()
                              ? game.form(form).window()->client()
                              : game.form(form).control<QWidget>(control.toLatin1().constData());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QAccessibleActionInterface* actions = iface->actionInterface();
        const QStringList names = actions ? actions->actionNames() : QStringList();
        QCOMPARE(names.contains(QAccessibleActionInterface::pressAction()), reacts);
        if (control.isEmpty()) {
            QWidget plainWindow;
            QAccessibleInterface* plain =
                QAccessible::queryAccessibleInterface(new QWidget(&plainWindow));
            QCOMPARE(iface->role(), plain->role());
            QCOMPARE(iface->text(QAccessible::Name), plain->text(QAccessible::Name));
            QCOMPARE(iface->text(QAccessible::Description), plain->text(QAccessible::Description));
            QCOMPARE(iface->state().focusable, plain->state().focusable);
        }
    }

    // Each menu item tells its keys in AT-SPI's form, "access key;keys from the window;shortcut",
    // which readers split to say the shortcut: only keys that work, each where it is said to.
    void menuKeysWork_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("binding");
        QTest::addColumn<QString>("accelerator");
        QTest::newRow("New") << "mnuNew"
                             << ";;F1"
                             << "F1";
        QTest::newRow("End") << "mnuEnd"
                             << ";;F9"
                             << "F9";
        // Its access key works in the open menu alone; Alt+G from the window does nothing.
        QTest::newRow("The Game") << "mnuGame"
                                  << "G;Alt+A:G;"
                                  << "";
    }
    void menuKeysWork()
    {
        QFETCH(QString, item);
        QFETCH(QString, binding);
        QFETCH(QString, accelerator);
        if (!testsupport::programActivatesWindows())
            QSKIP("the compositor decides which window is active");
        testsupport::Board untouched;
        testsupport::Board byItem;
        {
            Game game;
            game.take(2);
            untouched = game.board();
            game.trigger(item.toLatin1().constData());
            byItem = game.board();
        }
        QVERIFY(byItem != untouched);
        {
            Game game;
            QAccessibleInterface* iface = menuItem(game, item);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Accelerator), accelerator);
            const QString press = QAccessibleActionInterface::pressAction();
            QCOMPARE(iface->actionInterface()->keyBindingsForAction(press), QStringList{binding});
        }
        const QStringList parts = binding.split(u';');
        QCOMPARE(parts.size(), 3);
        const struct
        {
            QString keys;
            bool inMenu;
        } ways[] = {{parts[0], true}, {parts[1], false}, {parts[2], false}};
        for (const auto& way : ways) {
            if (way.keys.isEmpty())
                continue;
            const std::optional<testsupport::Board> byKeys = pressed(item, way.keys, way.inMenu);
            QVERIFY(byKeys);
            QVERIFY2(*byKeys == byItem, qPrintable(way.keys));
        }
        QVERIFY(pressed(item, accelerator, false) == (accelerator.isEmpty() ? untouched : byItem));
    }

    // Apart from its keys, each menu item reads as Qt's own item of the same menu.
    void menuItemsReadAsQtsOwn_data()
    {
        QTest::addColumn<QString>("item");
        for (const golden::Menu& menu : golden::menus()) {
            for (const golden::MenuItem& item : menu.items)
                QTest::newRow(item.name) << item.name;
        }
    }
    void menuItemsReadAsQtsOwn()
    {
        QFETCH(QString, item);
        QMainWindow plain;
        QAccessibleInterface* stock = nullptr;
        for (const golden::Menu& menu : golden::menus()) {
            QMenu* made = plain.menuBar()->addMenu(menu.caption);
            for (const golden::MenuItem& entry : menu.items) {
                made->addAction(entry.caption)->setShortcut(QKeySequence(entry.shortcut));
                if (item == entry.name)
                    stock = QAccessible::queryAccessibleInterface(made)->child(
                        int(made->actions().size()) - 1);
            }
        }
        QVERIFY(stock);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        Game game;
        QAccessibleInterface* ours = menuItem(game, item);
        QVERIFY(ours);
        QVERIFY(ours != stock);
        QCOMPARE(ours->role(), stock->role());
        for (const QAccessible::Text text :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            QCOMPARE(ours->text(text), stock->text(text));
        QCOMPARE(flags(ours->state()), flags(stock->state()));
        QCOMPARE(ours->childCount(), stock->childCount());
        QCOMPARE(ours->parent()->role(), stock->parent()->role());
        QCOMPARE(ours->parent()->object(),
                 game.main().window()->findChild<QAction*>(item)->parent());
        QCOMPARE(ours->rect().size(), stock->rect().size());
        QCOMPARE(ours->window() != nullptr, stock->window() != nullptr);
        QAccessibleActionInterface* actions = ours->actionInterface();
        QCOMPARE(actions->actionNames(), stock->actionInterface()->actionNames());
        const QString press = QAccessibleActionInterface::pressAction();
        QVERIFY(actions->keyBindingsForAction(press) !=
                stock->actionInterface()->keyBindingsForAction(press));
        QCOMPARE(actions->localizedActionName(press),
                 stock->actionInterface()->localizedActionName(press));
        QCOMPARE(actions->localizedActionDescription(press),
                 stock->actionInterface()->localizedActionDescription(press));
        actions->doAction(press);
        testsupport::settle();
        const golden::MenuItem* expected = nullptr;
        for (const golden::Menu& menu : golden::menus()) {
            for (const golden::MenuItem& entry : menu.items) {
                if (item == entry.name)
                    expected = &entry;
            }
        }
        if (expected->shows)
            QVERIFY(game.form(expected->shows).isVisible());
    }

    void windowsSpeakTheirCaptions_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        for (const QString& name : testsupport::formNames())
            QTest::addRow("%s", qPrintable(name)) << name << golden::window(name).caption;
    }
    void windowsSpeakTheirCaptions()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        Game game;
        game.openEveryWindow();
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(game.form(form).window());
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), caption);
    }

    // Moving from one window to another, by the window system's switcher or by YES in the
    // play-again window (which goes as the new match's window opens): a reader is told of the
    // window arrived at alone. The one left is only ever reported as no longer active.
    void onlyTheWindowArrivedAtIsTold_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("yes"); // by YES, else by the switcher
        const QString main = testsupport::tallixName();
        const QString rules = QString::fromLatin1(windows::formName(windows::Rules).text);
        const QString fragment = QString::fromLatin1(windows::formName(windows::Fragment2).text);
        const QString playAgain = QString::fromLatin1(windows::formName(windows::PlayAgain).text);
        QTest::newRow("main to rules") << main << rules << false;
        QTest::newRow("rules to main") << rules << main << false;
        QTest::newRow("main to fragment") << main << fragment << false;
        QTest::newRow("fragment to main") << fragment << main << false;
        QTest::newRow("play again to fragment") << playAgain << fragment << false;
        QTest::newRow("YES") << playAgain << main << true;
    }
    void onlyTheWindowArrivedAtIsTold()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, yes);
        Game game;
        QVERIFY(opened());
        if (from == QLatin1String(windows::formName(windows::PlayAgain).text)) {
            game.playToVerdict();
            QVERIFY(game.form(from).isVisible());
        }
        // Each shown and active in turn, so that no activation of theirs is still on its way.
        if (!yes) {
            game.form(to).show();
            ACTIVATE_OR_SKIP(game.form(to).window());
        }
        game.form(from).show();
        ACTIVATE_OR_SKIP(game.form(from).window());
        testsupport::settle();
        activations.clear();
        focusedIn.clear();
        QWidget* arrived = nullptr;
        if (yes) {
            // The new match's window, which the window system activates as it opens.
            QTest::keyClick(game.control<QPushButton>(from, "cmdYes"), Qt::Key_Space);
            arrived = game.main().window();
            testsupport::waitUntil([arrived] { return arrived->isActiveWindow(); });
        } else {
            arrived = game.form(to).window();
            QVERIFY(testsupport::activate(arrived));
        }
        testsupport::settle();
        QVERIFY(arrived->isActiveWindow());
        const QString all = activations.join(" | ");
        QVERIFY2(activations.contains("activate " + to), qPrintable(all));
        for (const QString& report : activations) {
            if (report.startsWith(QLatin1String("activate ")))
                QCOMPARE(report, "activate " + to);
            else
                QVERIFY2(report != "deactivate " + to, qPrintable(all));
        }
        for (const QString& window : focusedIn)
            QCOMPARE(window, to);
    }

    // A box leaves the window it opens over active as readers see it: Orca cuts off what it is
    // saying when its active window is deactivated, and the take that ends the match is said as
    // the verdict box opens.
    void boxLeavesItsWindowActive()
    {
        Game game;
        QVERIFY(opened());
        game.setPosition(1, 10, 14);
        ACTIVATE_OR_SKIP(game.main().window());
        testsupport::settle();
        activations.clear();
        game.take(1);
        QCOMPARE(game.boxes.take().size(), 1);
        const QString all = activations.join(" | ");
        QVERIFY2(!activations.filter(" under a box").isEmpty(), qPrintable(all));
        QVERIFY2(!activations.contains("deactivate " + testsupport::tallixName() + " under a box"),
                 qPrintable(all));
    }

    void disabledTakeButtonsAreUnavailable()
    {
        Game game;
        game.setPosition(2, 0, 23);
        const QList<bool> unavailable = {false, false, true, true};
        for (int i = 0; i < 4; ++i) {
            const QByteArray name = "cmd" + QByteArray::number(i + 1);
            QCOMPARE(bool(QAccessible::queryAccessibleInterface(
                              game.control<QWidget>("frmTallix", name.constData()))
                              ->state()
                              .disabled),
                     unavailable[i]);
        }
    }

    // Each label reads as what it is and gives what it shows as its text.
    void labelsReadWhatTheyShow_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pile") << "lblNumberLeft"
                              << "19";
        QTest::newRow("my total") << "lblMe"
                                  << "4";
        QTest::newRow("your total") << "lblYou"
                                    << "2";
        QTest::newRow("status") << "lblDisplay"
                                << "I took 4. It is your turn";
        QTest::newRow("ME") << "Label1"
                            << "ME";
        QTest::newRow("YOU") << "Label2"
                             << "YOU";
    }
    void labelsReadWhatTheyShow()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        const golden::Control expected = golden::control("frmTallix", label);
        const QString name = expected.accessibleName ? expected.accessibleName : expected.caption;
        Game game;
        QVERIFY(opened());
        game.take(2);
        auto* widget = game.control<QLabel>("frmTallix", label.toLatin1().constData());
        QCOMPARE(widget->text(), shown);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), QString(expected.toolTip));
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), int(shown.size()));
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QCOMPARE(text->text(1, 2), shown.mid(1, 1));
        QCOMPARE(text->selectionCount(), 0);

        // Each character lies where the label draws it, and is found there again.
        const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        int right = onScreen.left();
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect box = text->characterRect(i);
            QVERIFY2(onScreen.contains(box.center()), qPrintable(QString::number(i)));
            if (shown.at(i) != ' ') {
                QVERIFY(box.left() >= right - 1);
                QCOMPARE(text->offsetAtPoint(box.center()), i);
            }
            right = box.right();
        }
    }

    // Each line of a text box lies on a row of its own, where the box draws it, so that a
    // reader's flat review reads each verse and each wrapped line of the rules as its own line:
    // its first character there, the extents of the line as Qt's line boundaries give it just
    // that row, and the point of its first character leads back to it. A line scrolled out of
    // the box lies nowhere.
    void textBoxLinesLieWhereDrawn_data()
    {
        textBoxRows(true);
    }
    void textBoxLinesLieWhereDrawn()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(bool, scrolled);
        Game game;
        game.openEveryWindow();
        auto* box = game.control<QPlainTextEdit>(form, control.toLatin1().constData());
        QVERIFY(QTest::qWaitForWindowExposed(box->window()));
        if (scrolled)
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(box)->textInterface();
        QVERIFY(text);
        const QList<LaidLine> lines = laidLines(*box);
        QVERIFY(lines.size() >= golden::window(form).lines);
        const QRect shown(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size());
        int previousBottom = std::numeric_limits<int>::min();
        int found = 0;
        int hidden = 0;
        for (const LaidLine& line : lines) {
            const QByteArray where = QByteArray::number(line.start);
            int start = -1;
            int end = -1;
            text->textAtOffset(line.start, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, line.start);
            QVERIFY2(end <= line.end, where);
            const QRect first = text->characterRect(line.start);
            if (line.drawn.top() > shown.bottom() || line.drawn.bottom() < shown.top()) {
                // Scrolled out of the box, and so nowhere on the screen.
                QCOMPARE(first, QRect());
                QCOMPARE(rangeExtents(*text, start, end), QRect());
                ++hidden;
                continue;
            }
            QVERIFY2(first.top() > previousBottom, where);
            QCOMPARE(first.top(), line.drawn.top());
            QCOMPARE(first.bottom(), line.drawn.bottom());
            QCOMPARE(first.left(), line.drawn.left());
            previousBottom = first.bottom();

            if (end == start)
                continue; // an empty line has no extents
            const QRect range = rangeExtents(*text, start, end);
            QCOMPARE(range.top(), line.drawn.top());
            QCOMPARE(range.bottom(), line.drawn.bottom());
            QCOMPARE(range.left(), line.drawn.left());
            for (int i = start; i < end; ++i)
                QVERIFY2(range.contains(text->characterRect(i)), QByteArray::number(i));
            if (shown.contains(first.center())) {
                QCOMPARE(text->offsetAtPoint(first.center()), line.start);
                ++found;
            }
        }
        QVERIFY(found >= 4);
        // Only the rules need scrolling.
        QCOMPARE(hidden > 0, box->verticalScrollBar()->maximum() > 0);
        QCOMPARE(text->offsetAtPoint(shown.topLeft() - QPoint(1, 1)), -1);
    }

    // Apart from where its characters lie, a text box reads as Qt's own plain text box that
    // shows the same text in the same room: text, boundaries, caret, selection, attributes,
    // name, role, description and states. A reader finds each character at its place too.
    void textBoxesReadAsQtsOwn_data()
    {
        textBoxRows(false);
    }
    void textBoxesReadAsQtsOwn()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        Game game;
        game.openEveryWindow();
        auto* box = game.control<ui::TextBox>(form, control.toLatin1().constData());
        QWidget window; // a box inside a window, as the game's are
        auto* plain = new QPlainTextEdit(&window);
        plain->setReadOnly(box->isReadOnly());
        plain->setTextInteractionFlags(box->textInteractionFlags());
        plain->setFocusPolicy(box->focusPolicy());
        plain->setTabChangesFocus(box->tabChangesFocus());
        plain->setLineWrapMode(box->lineWrapMode());
        plain->document()->setDocumentMargin(box->document()->documentMargin());
        plain->setFrameStyle(box->frameStyle());
        plain->setLineWidth(box->lineWidth());
        plain->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
        plain->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
        plain->setFont(box->font());
        plain->setAccessibleName(box->accessibleName());
        plain->setToolTip(box->toolTip());
        plain->setFixedSize(box->size());
        plain->setPlainText(box->text());
        window.resize(plain->size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowExposed(box->window()));
        const auto starts = [](const QList<LaidLine>& lines) {
            QList<QPair<int, int>> all;
            for (const LaidLine& line : lines)
                all.append({line.start, line.end});
            return all;
        };
        QCOMPARE(starts(laidLines(*plain)), starts(laidLines(*box)));

        QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(box);
        QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(plain);
        QCOMPARE(ours->role(), stock->role());
        for (const QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            QCOMPARE(ours->text(kind), stock->text(kind));
        QAccessible::State ourState = ours->state();
        QAccessible::State stockState = stock->state();
        ourState.focused = stockState.focused = false; // one focus in each window
        ourState.active = stockState.active = false;
        QCOMPARE(flags(ourState), flags(stockState));
        QCOMPARE(ours->editableTextInterface() != nullptr,
                 stock->editableTextInterface() != nullptr);

        QAccessibleTextInterface& text = *ours->textInterface();
        QAccessibleTextInterface& qts = *stock->textInterface();
        const int count = qts.characterCount();
        QCOMPARE(text.characterCount(), count);
        QCOMPARE(text.text(0, count), qts.text(0, count));
        for (const QAccessible::TextBoundaryType boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            for (int offset = 0; offset <= count; ++offset) {
                const TextRead at = read(qts, Side::At, offset, boundary);
                QCOMPARE(read(text, Side::At, offset, boundary), at);
                // Before the first unit Qt 6.4 asks its cursor for a place before the text.
                if (at.start > 0)
                    QCOMPARE(read(text, Side::Before, offset, boundary),
                             read(qts, Side::Before, offset, boundary));
                QCOMPARE(read(text, Side::After, offset, boundary),
                         read(qts, Side::After, offset, boundary));
            }
        }
        for (const int offset : {-2, -1, 0, count / 2, count}) {
            int start = 0;
            int end = 0;
            int stockStart = 0;
            int stockEnd = 0;
            QCOMPARE(text.attributes(offset, &start, &end),
                     qts.attributes(offset, &stockStart, &stockEnd));
            QCOMPARE(start, stockStart);
            QCOMPARE(end, stockEnd);
        }

        for (QAccessibleTextInterface* each : {&text, &qts}) {
            each->setSelection(0, 5, 17);
            each->setCursorPosition(count / 2);
            each->addSelection(count / 3, count / 2);
        }
        QCOMPARE(text.cursorPosition(), qts.cursorPosition());
        QCOMPARE(text.selectionCount(), qts.selectionCount());
        int start = 0;
        int end = 0;
        int stockStart = 0;
        int stockEnd = 0;
        text.selection(0, &start, &end);
        qts.selection(0, &stockStart, &stockEnd);
        QCOMPARE(std::pair(start, end), std::pair(stockStart, stockEnd));
        text.removeSelection(0);
        qts.removeSelection(0);
        QCOMPARE(text.selectionCount(), qts.selectionCount());
        QCOMPARE(text.cursorPosition(), qts.cursorPosition());

        for (int offset = 0; offset < 12; ++offset) {
            const QRect cell = text.characterRect(offset);
            if (cell.width() > 0)
                QCOMPARE(text.offsetAtPoint(cell.center()), offset);
        }
        QCOMPARE(box->toPlainText(), plain->toPlainText());

        // Nothing is written into the locked box from outside, as the player cannot either.
        QAccessibleEditableTextInterface* editable = ours->editableTextInterface();
        editable->deleteText(0, 5);
        editable->insertText(3, QStringLiteral("xyz"));
        editable->replaceText(1, 4, QStringLiteral("xyz"));
        ours->setText(QAccessible::Value, QStringLiteral("xyz"));
        QCOMPARE(box->toPlainText(), plain->toPlainText());
    }

    // The status line keeps its name whatever it shows, and gives what it shows as its text: it
    // is empty at a new match.
    void statusLine_data()
    {
        QTest::addColumn<bool>("take");
        QTest::addColumn<bool>("newMatch");
        QTest::addColumn<QString>("shown");
        QTest::newRow("opening") << false << false << "";
        QTest::newRow("after a take") << true << false << "I took 4. It is your turn";
        QTest::newRow("new match") << true << true << "";
    }
    void statusLine()
    {
        QFETCH(bool, take);
        QFETCH(bool, newMatch);
        QFETCH(QString, shown);
        Game game;
        QVERIFY(opened());
        if (take)
            game.take(2);
        if (newMatch)
            QVERIFY(testsupport::follow(game, Route::New));
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(game.control<QLabel>("frmTallix", "lblDisplay"));
        QCOMPARE(iface->text(QAccessible::Name), QString("Status line"));
        QCOMPARE(iface->textInterface()->characterCount(), int(shown.size()));
        QCOMPARE(iface->textInterface()->text(0, int(shown.size())), shown);
    }

    // A reader that keeps a label's text learns of each change.
    void labelsReportNewText()
    {
        Game game;
        QVERIFY(opened());
        game.take(2);
        QVERIFY(textChanges.contains(qMakePair(QString("lblNumberLeft"), QString("19"))));
        QVERIFY(textChanges.contains(qMakePair(QString("lblMe"), QString("4"))));
        QVERIFY(textChanges.contains(
            qMakePair(QString("lblDisplay"), QString("I took 4. It is your turn"))));
    }
};

TALLIX_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
