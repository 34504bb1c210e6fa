// SPDX-License-Identifier: MIT
// The soak's model: what the rules say must happen, event by event, written from the rules and
// not from the game's code.
#pragma once

#include "events.h"
#include "support/testsupport.h"

#include <QList>
#include <QString>

#include <array>

namespace soak {

class Model
{
public:
    // A deliberately wrong rule, to check that the soak notices and shrinks what it finds.
    enum class Fault { None, NoOpensNothing };

    explicit Model(Fault fault = Fault::None) : fault_(fault) {}

    std::array<bool, WindowCount> loaded{};
    std::array<bool, WindowCount> visible{};
    std::array<int, WindowCount> loads{}; // how often each window was loaded
    bool ended = false;
    int sticksLeft = 0;
    int yourTotal = 0;
    int myTotal = 0;
    int myPick = 0;
    std::array<bool, 4> enabled{};
    QString numberLeft, me, you, display; // the main window's labels
    QList<testsupport::Box> boxes;        // shown since last asked

    // The toolkit creates the start-up window and its Initialize handler starts a match.
    void start() { newMatch(); }

    bool applicable(const Event& e) const { return !ended && visible[std::size_t(e.window)]; }
    void apply(const Event& e);

    // The control of the window under a point of its client area; -1 for the free area.
    static int zoneAt(int window, QPoint pos);

private:
    void show(int w);
    void hide(int w) { visible[std::size_t(w)] = false; }
    void close(int w);
    void closeRequest(int w);
    void end();
    void newMatch();
    void buttonEnabled();
    void take(int k);
    void chooseTake();
    void checkWinner();
    void menu(int item);
    void press(int w, int zone);
    void click(int w, QPoint pos);
    void doubleClick(int w, QPoint pos);

    Fault fault_;
};

} // namespace soak
