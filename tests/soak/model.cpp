// SPDX-License-Identifier: MIT
#include "model.h"

#include <algorithm>

namespace soak {

namespace {

using testsupport::Box;

// The box shows each CR LF as a new line.
Box box(const char* title, const QString& text)
{
    return {QString::fromUtf8(title), golden::shown(text)};
}

} // namespace

void Model::apply(const Event& e)
{
    if (!applicable(e))
        return;
    switch (e.act) {
    case Act::Take:
        take(e.arg);
        break;
    case Act::Menu:
        menu(e.arg);
        break;
    case Act::Key:
        // Shortcuts belong to the main window's menu: a side window ignores them.
        if (e.window == Tallix)
            menu(e.arg == 1 ? New : End);
        break;
    case Act::Press:
        press(e.window, e.arg);
        break;
    case Act::Click:
        click(e.window, e.pos);
        break;
    case Act::DoubleClick:
        doubleClick(e.window, e.pos);
        break;
    case Act::Close:
        closeRequest(e.window);
        break;
    }
    // The game never lingers with every window hidden; with none loaded it is over anyway.
    if (!ended && std::none_of(visible.begin(), visible.end(), [](bool v) { return v; }))
        end();
}

int Model::zoneAt(int window, QPoint pos)
{
    const auto list = zones(window);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (pixels(list[i]).contains(pos))
            return int(i);
    }
    return -1;
}

void Model::show(int w)
{
    if (ended)
        return;
    if (!loaded[std::size_t(w)]) {
        loaded[std::size_t(w)] = true; // loaded from the moment its Load handler begins
        ++loads[std::size_t(w)];
        if (w == Tallix)
            newMatch();
        if (ended)
            return;
    }
    visible[std::size_t(w)] = true;
}

// By code: none of the windows closed by code has an Unload handler.
void Model::close(int w)
{
    loaded[std::size_t(w)] = false;
    visible[std::size_t(w)] = false;
}

void Model::closeRequest(int w)
{
    if (isFragment(w)) {
        const golden::Window& closed = window(w);
        boxes.append(box(closed.closing.title, QString::fromUtf8(closed.closing.text)));
        if (closed.closingEnds) {
            end();
            return;
        }
    }
    close(w);
}

void Model::end()
{
    ended = true;
    loaded.fill(false);
    visible.fill(false);
}

void Model::newMatch()
{
    close(PlayAgain);
    close(Rules);
    show(Tallix);
    if (!loaded[Tallix])
        return;
    sticksLeft = 25;
    myTotal = 0;
    yourTotal = 0;
    numberLeft = QStringLiteral("25");
    me = QStringLiteral("0");
    you = QStringLiteral("0");
    display.clear();
    buttonEnabled();
}

void Model::buttonEnabled()
{
    const int taken = 25 - sticksLeft;
    // Taken 21 or less: all four; 22: 1 to 3; 23: 1 and 2; 24: 1; 25 or more: none.
    for (int k = 1; k <= 4; ++k)
        enabled[std::size_t(k - 1)] = taken <= 25 - k;
}

void Model::take(int k)
{
    if (!enabled[std::size_t(k - 1)])
        return; // a disabled button raises no Click
    enabled.fill(false);
    sticksLeft -= k;
    yourTotal += k;
    numberLeft = QString::number(sticksLeft);
    you = QString::number(yourTotal);
    checkWinner();
    if (sticksLeft == 0)
        return;
    chooseTake();
    sticksLeft -= myPick;
    myTotal += myPick;
    numberLeft = QString::number(sticksLeft);
    me = QString::number(myTotal);
    display = golden::status(myPick);
    buttonEnabled();
    checkWinner();
}

void Model::chooseTake()
{
    if (sticksLeft <= 4) {
        // By the pile and the parity of the computer's own total: {odd, even}; 0 is none.
        static constexpr int fourleft[5][2] = {{0, 0}, {1, 1}, {1, 2}, {3, 2}, {3, 4}};
        const int row = sticksLeft >= 1 && sticksLeft <= 4 ? sticksLeft : 0;
        if (const int pick = fourleft[row][myTotal % 2 == 1 ? 0 : 1]; pick != 0)
            myPick = pick;
        return;
    }
    // By the pile mod 6 and the parity of the player's total: {odd, even}; 0 is none.
    static constexpr int table[6][2] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {4, 3}, {0, 4}};
    if (const int pick = table[sticksLeft % 6][yourTotal % 2 == 1 ? 0 : 1]; pick != 0)
        myPick = pick;
}

void Model::checkWinner()
{
    if (sticksLeft != 0)
        return;
    if (yourTotal % 2 > myTotal % 2) {
        boxes.append(box(golden::computerWins.title, QString::fromUtf8(golden::computerWins.text)));
    } else {
        boxes.append(box(golden::playerWinsTitle,
                         golden::playerWinsText(QStringLiteral(TALLIX_TEST_EMAIL))));
    }
    show(PlayAgain);
    hide(Tallix);
}

void Model::menu(int item)
{
    switch (item) {
    case New:
        newMatch();
        break;
    case End:
        show(Fragment2);
        break;
    case TheGame:
        show(Rules);
        break;
    }
}

void Model::press(int w, int zone)
{
    const QLatin1String name(zones(w)[std::size_t(zone)].name);
    if (w == Tallix) {
        take(name.back().toLatin1() - '0');
    } else if (w == PlayAgain && name == QLatin1String("cmdYes")) {
        close(Tallix);
        show(Tallix);
    } else if (w == PlayAgain && name == QLatin1String("cmdNo")) {
        if (fault_ != Fault::NoOpensNothing)
            show(Fragment1);
    } else if (w == Rules) {
        hide(Rules);
        close(Rules);
    } else if (isFragment(w)) {
        end();
    }
}

void Model::click(int w, QPoint pos)
{
    const int zone = zoneAt(w, pos);
    if (zone < 0)
        return; // no window has a Click of its own
    const golden::Control& z = zones(w)[std::size_t(zone)];
    if (z.kind == golden::Kind::Button)
        press(w, zone);
    else if (w == PlayAgain && z.kind == golden::Kind::Label)
        show(Fragment3);
}

// Press, release, double-click, release.
void Model::doubleClick(int w, QPoint pos)
{
    const int zone = zoneAt(w, pos);
    if (zone < 0) {
        if (w == PlayAgain)
            show(Fragment4);
        else if (w == Fragment4)
            show(Fragment5);
        return;
    }
    const golden::Control& z = zones(w)[std::size_t(zone)];
    if (z.kind == golden::Kind::Button) {
        // A button has no double-click of its own: the second press clicks it again, if it
        // is still there to be clicked.
        press(w, zone);
        if (!ended && visible[std::size_t(w)])
            press(w, zone);
    } else if (w == PlayAgain && z.kind == golden::Kind::Label) {
        show(Fragment3); // the label takes the first click only
    }
}

} // namespace soak
