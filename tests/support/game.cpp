// SPDX-License-Identifier: MIT
#include "game.h"

#include "ui/application.h"
#include "windows/frmfragment.h"
#include "windows/look.h"
#include "windows/names.h"
#include "windows/sidewindows.h"

#include <QAction>
#include <QFontDatabase>
#include <QTest>

namespace testsupport {

namespace {

// Runs the game inside a test: it registers the forms with a session, shows the main window, works
// its buttons and menu actions, and gathers what can be seen into a Board for comparison. The Game
// object owns the session, while this pointer only refers to the latest Game constructed, so tests
// should keep one alive at a time. Clicks and triggers end with settle() before the next step
// reads any state.
Game* current = nullptr;

} // namespace

QString tallixName()
{
    return QString::fromLatin1(windows::formName(windows::Tallix).text);
}

Game::Game()
{
    ui::prepareApplication(windows::application);
    session_ = std::make_unique<ui::Session>();
    match::registerForms(*session_);
    windows::registerForms(*session_);
    current = this;
    session_->show(windows::formName(windows::Tallix));
}

Game::~Game()
{
    // Cleared before the session goes, so running() gives null during teardown.
    current = nullptr;
    session_.reset();
    settle();
}

void Game::openEveryWindow()
{
    trigger("mnuGame");
    playToVerdict();
    boxes.take();
    for (const windows::FragmentRecord& record : windows::fragmentRecords())
        form(QString::fromLatin1(record.name.text)).show();
}

Game* Game::running()
{
    return current;
}

match::FrmTallix& Game::main()
{
    // An unchecked cast: it relies on the form registered under this name being a FrmTallix.
    return static_cast<match::FrmTallix&>(session_->form(tallixName()));
}

QString firstInstalled(const QStringList& families)
{
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return {};
}

QStringList formNames()
{
    // A throwaway session, filled in the same order as in Game's constructor; no window is shown.
    ui::Session session;
    match::registerForms(session);
    windows::registerForms(session);
    return session.names();
}

QStringList Game::loaded() const
{
    QStringList names;
    for (const QString& name : session_->names()) {
        if (const ui::Form* form = session_->find(name); form && form->isLoaded())
            names.append(name);
    }
    return names;
}

QList<bool> Game::takeButtonsEnabled()
{
    QList<bool> enabled;
    for (const char* name : {"cmd1", "cmd2", "cmd3", "cmd4"})
        enabled.append(control<QPushButton>(tallixName(), name)->isEnabled());
    return enabled;
}

Board Game::board()
{
    // The pick comes from the match's own state, whereas the totals and the status are read from
    // the labels.
    return {.left = text("lblNumberLeft"),
            .mine = text("lblMe"),
            .yours = text("lblYou"),
            .status = text("lblDisplay"),
            .takes = takeButtonsEnabled(),
            .pick = state().MyPick,
            .visible = visible(),
            .loaded = loaded()};
}

Board freshMatch(int pick)
{
    const QStringList main{tallixName()};
    return {.left = "25",
            .mine = "0",
            .yours = "0",
            .status = "",
            .takes = {true, true, true, true},
            .pick = pick,
            .visible = main,
            .loaded = main};
}

void Game::setPosition(int left, int you, int me)
{
    match::Match& match = state();
    match.SticksLeft = static_cast<int16_t>(left);
    match.YourTotal = static_cast<uint8_t>(you);
    match.MyTotal = static_cast<uint8_t>(me);
    main().offerTakes();
}

void Game::take(int count)
{
    const QByteArray name = "cmd" + QByteArray::number(count);
    QTest::mouseClick(control<QPushButton>(tallixName(), name.constData()), Qt::LeftButton);
    settle();
}

void Game::playToVerdict()
{
    // ended() is asked first, so main() is not called once the session is over.
    while (!ended() && main().isVisible() && state().SticksLeft > 0)
        take(1);
}

void Game::trigger(const char* action)
{
    main().window()->findChild<QAction*>(action)->trigger();
    settle();
}

char* toString(const Board& board)
{
    QStringList takes;
    for (bool enabled : board.takes)
        takes.append(enabled ? "on" : "off");
    // Filled in three steps: the five texts take %1 to %5, the number %6, and the two window lists
    // %7 and %8.
    const QString shown =
        QStringLiteral("left %1, me %2, you %3, status \"%4\", takes %5, pick %6, visible %7, "
                       "loaded %8")
            .arg(board.left, board.mine, board.yours, board.status, takes.join(' '))
            .arg(board.pick)
            .arg(board.visible.join(' '), board.loaded.join(' '));
    // Allocated on the heap, as QTest expects: it frees the text after printing it.
    return QTest::toString(shown);
}

} // namespace testsupport
