// SPDX-License-Identifier: MIT
#pragma once

#include "match/frmtallix.h"
#include "testsupport.h"
#include "ui/forms.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <memory>

namespace testsupport {

// The main window's name.
QString tallixName();

// The faces the layouts ask for, each followed by its metric-compatible stand-ins.
const QStringList arialFaces{"Arial", "Liberation Sans", "Arimo"};
const QStringList palatinoFaces{"Palatino Linotype", "Palatino", "TeX Gyre Pagella"};
// Of Palatino's look, with taller lines than the verse boxes allow.
const QStringList palatinoLastResorts{"P052", "URW Palladio L"};

// The first of the families that is installed; empty if none is.
QString firstInstalled(const QStringList& families);

// The game's windows in the order the session lists them, for when no game runs.
QStringList formNames();

// What the main window shows of a match, and which windows are up.
struct Board
{
    QString left;
    QString mine;
    QString yours;
    QString status;
    QList<bool> takes; // which take buttons are enabled
    int pick = 0;      // the computer's last take, which a new match keeps
    QStringList visible;
    QStringList loaded;
    bool operator==(const Board&) const = default;
};

// A new match: 25 left, both totals 0, the status line empty, every take offered and the main
// window the only one open; the computer's last take is the one before.
Board freshMatch(int pick);

// A run of the game as it starts: the main window with a fresh match.
class Game
{
public:
    Game();
    ~Game();
    // The game that runs now, for a toolkit hook that is handed none.
    static Game* running();

    ui::Session& session() { return *session_; }
    ui::Form& form(const QString& name) { return session_->form(name); }
    match::FrmTallix& main();
    match::Match& state() { return main().state(); }
    // Puts the match in a position through the match layer and shows it.
    void setPosition(int left, int you, int me);
    bool ended() const { return session_->hasEnded(); }
    QStringList visible() const { return visibleForms(*session_); }
    QStringList loaded() const;

    template <typename T> T* control(const QString& formName, const char* name)
    {
        return form(formName).control<T>(name);
    }
    QString text(const char* label) { return control<QLabel>(tallixName(), label)->text(); }
    QList<bool> takeButtonsEnabled();
    Board board();
    // Presses a take button as the player would, answering any message box it brings.
    void take(int count);
    // Plays the match out with the player always taking one, up to the verdict.
    void playToVerdict();
    void trigger(const char* action);
    // Opens every window: the rules, the play-again window after a match, and each fragment.
    void openEveryWindow();

    BoxAnswerer boxes;

private:
    std::unique_ptr<ui::Session> session_;
};

// For QCOMPARE, which finds it by the type's namespace.
char* toString(const Board& board);

} // namespace testsupport
