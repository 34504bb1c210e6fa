// SPDX-License-Identifier: MIT
// A model-based soak: a seeded random player presses anything in any order on the real windows,
// and after every event the program is compared with a model of the game written from its rules.
//
// TALLIX_SOAK_SEED=N      runs seed N alone (the seed a failure names).
// TALLIX_SOAK_EVENTS=N    events in all, or for the one seed of TALLIX_SOAK_SEED.
// TALLIX_SOAK_REPLAY=...  replays an event sequence as a failure prints it ("take 4; close ...").
#include "support/game.h"
#include "ui/controls.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <unistd.h>
#include <vector>

using testsupport::Box;
using testsupport::Game;

namespace {

// ---------------------------------------------------------------------------------------------
// The windows as the rules describe them: names, client areas and controls, in twips.

enum Win : int {
    Tallix,
    PlayAgain,
    Rules,
    Fragment1,
    Fragment2,
    Fragment3,
    Fragment4,
    Fragment5,
    WindowCount
};

constexpr const char* windowNames[WindowCount] = {
    "frmTallix",    "frmPlayAgain", "frmRules",     "frmFragment1",
    "frmFragment2", "frmFragment3", "frmFragment4", "frmFragment5",
};

bool isFragment(int w)
{
    return w >= Fragment1 && w <= Fragment5;
}

enum class ZoneKind { Button, Label, TextBox };

struct Zone
{
    const char* name;
    ZoneKind kind;
    int left, top, width, height; // twips

    QRect pixels() const { return {left / 15, top / 15, width / 15, height / 15}; }
};

struct Layout
{
    int width, height; // client area, twips
    std::vector<Zone> zones;

    QRect pixels() const { return {0, 0, width / 15, height / 15}; }
};

using K = ZoneKind;

const std::array<Layout, WindowCount> layouts = {{
    {6240,
     3405,
     {{"cmd1", K::Button, 3360, 120, 495, 495},
      {"cmd2", K::Button, 4080, 120, 495, 495},
      {"cmd3", K::Button, 4800, 120, 495, 495},
      {"cmd4", K::Button, 5520, 120, 495, 495},
      {"lblNumberLeft", K::Label, 120, 120, 3015, 2775},
      {"lblDisplay", K::Label, 3360, 840, 2655, 375},
      {"Label1", K::Label, 3720, 1440, 495, 255},
      {"Label2", K::Label, 5160, 1440, 495, 255},
      {"lblMe", K::Label, 3360, 1800, 1215, 1095},
      {"lblYou", K::Label, 4800, 1800, 1215, 1095}}},
    {4755,
     1560,
     {{"cmdYes", K::Button, 360, 840, 1695, 495},
      {"cmdNo", K::Button, 2640, 840, 1695, 495},
      {"Label1", K::Label, 360, 120, 3975, 495}}},
    {5970,
     5895,
     {{"txtRules", K::TextBox, 120, 120, 5775, 4695},
      {"cmdLetsgo", K::Button, 2520, 5160, 1095, 495}}},
    {4785,
     3765,
     {{"txtFragment1", K::TextBox, 120, 120, 4455, 2535},
      {"cmdSeeya", K::Button, 1800, 3000, 1095, 495}}},
    {5010,
     3615,
     {{"txtFragment2", K::TextBox, 120, 120, 4695, 2655},
      {"cmdGoodbye", K::Button, 1800, 3000, 1335, 495}}},
    {5040,
     3690,
     {{"txtFragment3", K::TextBox, 120, 120, 4695, 2535},
      {"Command1", K::Button, 1920, 3000, 1215, 495}}},
    {5505,
     2565,
     {{"txtFragment4", K::TextBox, 120, 120, 5175, 1575},
      {"cmdGoodbye", K::Button, 2160, 1920, 1095, 495}}},
    {4290,
     5805,
     {{"txtFragment5", K::TextBox, 120, 120, 3975, 4695},
      {"cmdFarewell", K::Button, 1560, 5040, 1095, 615}}},
}};

// The text box's text length of each window once loaded: 0 where it has none.
constexpr int textLengths[WindowCount] = {0, 0, 954, 282, 313, 284, 176, 433};

struct Closing
{
    const char* title;
    const char* text;
    bool ends;
};

constexpr Closing closings[WindowCount] = {
    {},
    {},
    {},
    {"What's your problem?", "Can't you just use the button provided?!", false},
    {"Mystery of the missing fragments",
     "There are five fragments altogether\r\nSee if you can find them!", true},
    {"Fragments one to three",
     "The first three fragments constitutes the poem\r\n'Death the Leveller' by Corvin Ashdale",
     true},
    {"Fragment the fourth",
     "The fourth fragment is a verse from\r\nElegy: Written in a Country Churchyard by Lucan "
     "Brevik",
     true},
    {"Fragment the fifth", "The fifth fragment is by Mattias RidgeMoor Vantry.", true},
};

// The box shows each CR LF as a new line.
Box box(const QString& title, const QString& text)
{
    return {title, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))};
}

// ---------------------------------------------------------------------------------------------
// Events a player can send.

enum class Act { Take, Menu, Key, Press, Click, DoubleClick, Close };
enum MenuItem : int { New, End, TheGame };
constexpr const char* menuNames[] = {"New", "End", "TheGame"};
constexpr const char* menuActions[] = {"mnuNew", "mnuEnd", "mnuGame"};

struct Event
{
    Act act;
    int window = Tallix;
    int arg = 0;  // Take: 1 to 4; Menu: MenuItem; Key: 1 or 9 (F1, F9); Press: zone index
    QPoint pos{}; // Click, DoubleClick: in the client area, pixels
};

int zoneIndex(int window, const QString& name)
{
    const auto& zones = layouts[std::size_t(window)].zones;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (name == QLatin1String(zones[i].name))
            return int(i);
    }
    return -1;
}

QString toString(const Event& e)
{
    const QString window = QString::fromLatin1(windowNames[e.window]);
    const QString at = QStringLiteral("%1,%2").arg(e.pos.x()).arg(e.pos.y());
    switch (e.act) {
    case Act::Take:
        return QStringLiteral("take %1").arg(e.arg);
    case Act::Menu:
        return QStringLiteral("menu %1").arg(QLatin1String(menuNames[e.arg]));
    case Act::Key:
        return QStringLiteral("key %1 F%2").arg(window).arg(e.arg);
    case Act::Press:
        return QStringLiteral("press %1 %2")
            .arg(window,
                 QLatin1String(layouts[std::size_t(e.window)].zones[std::size_t(e.arg)].name));
    case Act::Click:
        return QStringLiteral("click %1 %2").arg(window, at);
    case Act::DoubleClick:
        return QStringLiteral("dblclick %1 %2").arg(window, at);
    case Act::Close:
        return QStringLiteral("close %1").arg(window);
    }
    return {};
}

QString toString(const std::vector<Event>& events)
{
    QStringList parts;
    for (const Event& e : events)
        parts.append(toString(e));
    return parts.join(QLatin1String("; "));
}

std::optional<Event> parseEvent(const QString& text)
{
    const QStringList w = text.simplified().split(QLatin1Char(' '));
    const auto window = [&](int i) {
        for (int n = 0; n < WindowCount; ++n) {
            if (w.size() > i && w[i] == QLatin1String(windowNames[n]))
                return n;
        }
        return -1;
    };
    const auto point = [&](int i) -> std::optional<QPoint> {
        const QStringList xy = w.size() > i ? w[i].split(QLatin1Char(',')) : QStringList();
        bool okX = false;
        bool okY = false;
        if (xy.size() != 2)
            return std::nullopt;
        const QPoint p(xy[0].toInt(&okX), xy[1].toInt(&okY));
        return okX && okY ? std::optional(p) : std::nullopt;
    };
    if (w.size() == 2 && w[0] == QLatin1String("take")) {
        const int k = w[1].toInt();
        if (k >= 1 && k <= 4)
            return Event{Act::Take, Tallix, k};
    } else if (w.size() == 2 && w[0] == QLatin1String("menu")) {
        for (int i = 0; i < 3; ++i) {
            if (w[1] == QLatin1String(menuNames[i]))
                return Event{Act::Menu, Tallix, i};
        }
    } else if (w.size() == 3 && w[0] == QLatin1String("key") && window(1) >= 0 &&
               (w[2] == QLatin1String("F1") || w[2] == QLatin1String("F9"))) {
        return Event{Act::Key, window(1), w[2] == QLatin1String("F1") ? 1 : 9};
    } else if (w.size() == 3 && w[0] == QLatin1String("press") && window(1) >= 0) {
        const int zone = zoneIndex(window(1), w[2]);
        if (zone >= 0 && layouts[std::size_t(window(1))].zones[std::size_t(zone)].kind == K::Button)
            return Event{Act::Press, window(1), zone};
    } else if (w.size() == 3 &&
               (w[0] == QLatin1String("click") || w[0] == QLatin1String("dblclick")) &&
               window(1) >= 0 && point(2)) {
        return Event{w[0] == QLatin1String("click") ? Act::Click : Act::DoubleClick, window(1), 0,
                     *point(2)};
    } else if (w.size() == 2 && w[0] == QLatin1String("close") && window(1) >= 0) {
        return Event{Act::Close, window(1)};
    }
    return std::nullopt;
}

std::optional<std::vector<Event>> parseEvents(const QString& text)
{
    std::vector<Event> events;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto e = parseEvent(part);
        if (!e)
            return std::nullopt;
        events.push_back(*e);
    }
    return events;
}

// ---------------------------------------------------------------------------------------------
// The model: what the rules say must happen, event by event.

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
    QList<Box> boxes;                     // shown since last asked

    // The toolkit creates the start-up window and its Initialize handler starts a match.
    void start() { newMatch(); }

    bool applicable(const Event& e) const { return !ended && visible[std::size_t(e.window)]; }

    void apply(const Event& e)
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

    static int zoneAt(int window, QPoint pos)
    {
        const auto& zones = layouts[std::size_t(window)].zones;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (zones[i].pixels().contains(pos))
                return int(i);
        }
        return -1;
    }

private:
    void show(int w)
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

    void hide(int w) { visible[std::size_t(w)] = false; }

    // By code: none of the windows closed by code has an Unload handler.
    void close(int w)
    {
        loaded[std::size_t(w)] = false;
        visible[std::size_t(w)] = false;
    }

    void closeRequest(int w)
    {
        if (isFragment(w)) {
            const Closing& c = closings[w];
            boxes.append(box(QString::fromUtf8(c.title), QString::fromUtf8(c.text)));
            if (c.ends) {
                end();
                return;
            }
        }
        close(w);
    }

    void end()
    {
        ended = true;
        loaded.fill(false);
        visible.fill(false);
    }

    void newMatch()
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

    void buttonEnabled()
    {
        const int taken = 25 - sticksLeft;
        // Taken 21 or less: all four; 22: 1 to 3; 23: 1 and 2; 24: 1; 25 or more: none.
        for (int k = 1; k <= 4; ++k)
            enabled[std::size_t(k - 1)] = taken <= 25 - k;
    }

    void take(int k)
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
        display = QStringLiteral("I took %1. It is your turn").arg(myPick);
        buttonEnabled();
        checkWinner();
    }

    void chooseTake()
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

    void checkWinner()
    {
        if (sticksLeft != 0)
            return;
        if (yourTotal % 2 > myTotal % 2) {
            boxes.append(box(QStringLiteral("GameOver"),
                             QStringLiteral("I won this time but don't be disheartened.\r\n"
                                            "If at first you don't suceed, try and try again!")));
        } else {
            boxes.append(box(QStringLiteral("You are a genius!"),
                             QStringLiteral("Well Done. You won\r\nPlease email " TALLIX_TEST_EMAIL
                                            " to tell me which combination of matchsticks you "
                                            "took.")));
        }
        show(PlayAgain);
        hide(Tallix);
    }

    void menu(int item)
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

    void press(int w, int zone)
    {
        const QLatin1String name(layouts[std::size_t(w)].zones[std::size_t(zone)].name);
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

    void click(int w, QPoint pos)
    {
        const int zone = zoneAt(w, pos);
        if (zone < 0)
            return; // no window has a Click of its own
        const Zone& z = layouts[std::size_t(w)].zones[std::size_t(zone)];
        if (z.kind == K::Button)
            press(w, zone);
        else if (w == PlayAgain && z.kind == K::Label)
            show(Fragment3);
    }

    // Press, release, double-click, release.
    void doubleClick(int w, QPoint pos)
    {
        const int zone = zoneAt(w, pos);
        if (zone < 0) {
            if (w == PlayAgain)
                show(Fragment4);
            else if (w == Fragment4)
                show(Fragment5);
            return;
        }
        const Zone& z = layouts[std::size_t(w)].zones[std::size_t(zone)];
        if (z.kind == K::Button) {
            // A button has no double-click of its own: the second press clicks it again, if it
            // is still there to be clicked.
            press(w, zone);
            if (!ended && visible[std::size_t(w)])
                press(w, zone);
        } else if (w == PlayAgain && z.kind == K::Label) {
            show(Fragment3); // the label takes the first click only
        }
    }

    Fault fault_;
};

// ---------------------------------------------------------------------------------------------
// The player: picks an event among those the visible windows offer.

struct Candidate
{
    int weight;
    Event event;
};

// 0 to n - 1; by plain remainder, so that a seed plays the same with any standard library.
int roll(std::mt19937& rng, std::size_t n)
{
    return int(rng() % n);
}

QPoint pointIn(const QRect& r, std::mt19937& rng)
{
    return {r.left() + roll(rng, std::size_t(r.width())),
            r.top() + roll(rng, std::size_t(r.height()))};
}

// A point on a control of the window, or on its free area, each as likely.
QPoint somewhere(int w, std::mt19937& rng)
{
    const Layout& layout = layouts[std::size_t(w)];
    const auto choice = std::size_t(roll(rng, layout.zones.size() + 1));
    if (choice < layout.zones.size())
        return pointIn(layout.zones[choice].pixels(), rng);
    for (;;) {
        const QPoint p = pointIn(layout.pixels(), rng);
        if (Model::zoneAt(w, p) < 0)
            return p;
    }
}

// Closing fragments 2 to 5 or the main window ends most games: rarer than the others.
int closeWeight(int w)
{
    return w == Fragment1 || w == PlayAgain || w == Rules ? 6 : 2;
}

Event nextEvent(const Model& model, std::mt19937& rng)
{
    std::vector<Candidate> candidates;
    const auto add = [&](int weight, Event e) { candidates.push_back({weight, e}); };
    for (int w = 0; w < WindowCount; ++w) {
        if (!model.visible[std::size_t(w)])
            continue;
        // Ending events are rarer, so that games get deep enough to play several matches.
        const bool fragment = isFragment(w);
        add(fragment ? 2 : 4, {Act::Click, w, 0, somewhere(w, rng)});
        add(w == PlayAgain || w == Fragment4 ? 12 : 3, {Act::DoubleClick, w, 0, somewhere(w, rng)});
        add(w == Tallix ? 2 : 1, {Act::Key, w, roll(rng, 2) == 0 ? 1 : 9});
        add(closeWeight(w), {Act::Close, w});
        const auto& zones = layouts[std::size_t(w)].zones;
        for (std::size_t z = 0; z < zones.size(); ++z) {
            if (zones[z].kind == K::Button && w != Tallix)
                add(fragment ? 2 : w == PlayAgain ? 10 : 6, {Act::Press, w, int(z)});
        }
        if (w == Tallix) {
            for (int k = 1; k <= 4; ++k)
                add(20, {Act::Take, Tallix, k});
            add(3, {Act::Menu, Tallix, New});
            add(3, {Act::Menu, Tallix, End});
            add(4, {Act::Menu, Tallix, TheGame});
        }
    }
    int total = 0;
    for (const Candidate& c : candidates)
        total += c.weight;
    int pick = roll(rng, std::size_t(total));
    for (const Candidate& c : candidates) {
        if (pick < c.weight)
            return c.event;
        pick -= c.weight;
    }
    return candidates.back().event;
}

// ---------------------------------------------------------------------------------------------
// The real program beside the model.

struct Mismatch
{
    QString check; // what differed; a shrunk sequence must fail the same way
    QString detail;
};

QString join(const QStringList& list)
{
    return QLatin1Char('[') + list.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString join(const QList<Box>& boxes)
{
    QStringList parts;
    for (const Box& b : boxes)
        parts.append(
            QStringLiteral("\"%1\": \"%2\"")
                .arg(b.title, QString(b.text).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
    return join(parts);
}

QString join(const std::array<bool, 4>& enabled)
{
    QStringList parts;
    for (bool e : enabled)
        parts.append(e ? QStringLiteral("on") : QStringLiteral("off"));
    return join(parts);
}

QStringList names(const std::array<bool, WindowCount>& set)
{
    QStringList list;
    for (int w = 0; w < WindowCount; ++w) {
        if (set[std::size_t(w)])
            list.append(QString::fromLatin1(windowNames[w]));
    }
    return list;
}

// The window object each loaded form had when last compared, and in which of its loads.
struct Identities
{
    std::array<QPointer<QWidget>, WindowCount> windows;
    std::array<int, WindowCount> loads{};
};

std::optional<Mismatch> compare(Model& model, Game& game, Identities& seen)
{
    const auto differs = [](const QString& check, const QString& expected, const QString& got) {
        return Mismatch{check, QStringLiteral("expected %1, got %2").arg(expected, got)};
    };

    const QList<Box> boxes = game.boxes.take();
    const QList<Box> expectedBoxes = std::exchange(model.boxes, {});
    if (boxes != expectedBoxes)
        return differs(QStringLiteral("message boxes"), join(expectedBoxes), join(boxes));
    if (QApplication::activeModalWidget())
        return Mismatch{QStringLiteral("message boxes"),
                        QStringLiteral("a modal box is still open")};

    if (game.ended() != model.ended) {
        return differs(QStringLiteral("ended"),
                       model.ended ? QStringLiteral("ended") : QStringLiteral("running"),
                       game.ended() ? QStringLiteral("ended") : QStringLiteral("running"));
    }
    const QStringList visible = game.visible();
    if (!game.ended() && visible.isEmpty())
        return Mismatch{QStringLiteral("lingering"),
                        QStringLiteral("the game runs on with no window visible")};
    if (visible != names(model.visible))
        return differs(QStringLiteral("visible windows"), join(names(model.visible)),
                       join(visible));
    if (game.loaded() != names(model.loaded))
        return differs(QStringLiteral("loaded windows"), join(names(model.loaded)),
                       join(game.loaded()));

    // One window on the screen for each visible form, and none for the others.
    std::array<int, WindowCount> shown{};
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        for (int w = 0; w < WindowCount; ++w) {
            if (widget->isVisible() && widget->objectName() == QLatin1String(windowNames[w]))
                ++shown[std::size_t(w)];
        }
    }
    for (int w = 0; w < WindowCount; ++w) {
        if (shown[std::size_t(w)] != (model.visible[std::size_t(w)] ? 1 : 0)) {
            return differs(QStringLiteral("windows on the screen"),
                           QStringLiteral("%1 named %2")
                               .arg(model.visible[std::size_t(w)] ? 1 : 0)
                               .arg(QLatin1String(windowNames[w])),
                           QString::number(shown[std::size_t(w)]));
        }
    }

    const match::Match& state = game.state();
    const int sum = state.SticksLeft + state.YourTotal + state.MyTotal;
    if (sum != 25 || state.SticksLeft < 0 || state.SticksLeft > 25) {
        return Mismatch{QStringLiteral("match invariant"),
                        QStringLiteral("SticksLeft %1 + YourTotal %2 + MyTotal %3 = %4")
                            .arg(state.SticksLeft)
                            .arg(state.YourTotal)
                            .arg(state.MyTotal)
                            .arg(sum)};
    }
    const auto stateText = [](int left, int you, int me, int pick) {
        return QStringLiteral("SticksLeft %1, YourTotal %2, MyTotal %3, MyPick %4")
            .arg(left)
            .arg(you)
            .arg(me)
            .arg(pick);
    };
    if (state.SticksLeft != model.sticksLeft || state.YourTotal != model.yourTotal ||
        state.MyTotal != model.myTotal || state.MyPick != model.myPick) {
        return differs(QStringLiteral("match state"),
                       stateText(model.sticksLeft, model.yourTotal, model.myTotal, model.myPick),
                       stateText(state.SticksLeft, state.YourTotal, state.MyTotal, state.MyPick));
    }

    if (model.loaded[Tallix]) {
        const QStringList expected = {
            model.numberLeft,     model.me, model.you, model.display, QStringLiteral("ME"),
            QStringLiteral("YOU")};
        QStringList labels;
        for (const char* name :
             {"lblNumberLeft", "lblMe", "lblYou", "lblDisplay", "Label1", "Label2"})
            labels.append(game.text(name));
        if (labels != expected)
            return differs(QStringLiteral("main window's labels"), join(expected), join(labels));
        const QList<bool> enabled = game.takeButtonsEnabled();
        const std::array<bool, 4> got = {enabled[0], enabled[1], enabled[2], enabled[3]};
        if (got != model.enabled)
            return differs(QStringLiteral("take buttons"), join(model.enabled), join(got));
    }

    // A window that stayed loaded is the same window: showing it again made no new one.
    for (int w = 0; w < WindowCount; ++w) {
        if (!model.loaded[std::size_t(w)])
            continue;
        QWidget* window = game.form(QString::fromLatin1(windowNames[w])).window();
        const bool sameLoad = model.loads[std::size_t(w)] == seen.loads[std::size_t(w)];
        if (sameLoad && seen.windows[std::size_t(w)] != window) {
            return Mismatch{QStringLiteral("window identity"),
                            QStringLiteral("%1 was loaded again while open")
                                .arg(QLatin1String(windowNames[w]))};
        }
        seen.windows[std::size_t(w)] = window;
        seen.loads[std::size_t(w)] = model.loads[std::size_t(w)];
    }

    // Each loaded window holds the text its Load handler set.
    for (int w = Rules; w < WindowCount; ++w) {
        if (!model.loaded[std::size_t(w)])
            continue;
        const auto* box = game.control<ui::TextBox>(QString::fromLatin1(windowNames[w]),
                                                    layouts[std::size_t(w)].zones[0].name);
        const int length = box ? int(box->text().size()) : -1;
        if (length != textLengths[w]) {
            return differs(QStringLiteral("text of %1").arg(QLatin1String(windowNames[w])),
                           QStringLiteral("%1 characters").arg(textLengths[w]),
                           QStringLiteral("%1").arg(length));
        }
    }
    return std::nullopt;
}

void activate(QWidget* window)
{
    if (window->isActiveWindow())
        return;
    window->activateWindow();
    QCoreApplication::processEvents();
    if (!window->isActiveWindow())
        (void)QTest::qWaitForWindowActive(window);
}

// Sends the event through the real widgets.
void send(Game& game, const Event& e)
{
    const QString window = QString::fromLatin1(windowNames[e.window]);
    ui::Window* top = game.form(window).window();
    switch (e.act) {
    case Act::Take: {
        const QByteArray name = "cmd" + QByteArray::number(e.arg);
        QTest::mouseClick(game.control<QPushButton>(window, name.constData()), Qt::LeftButton);
        break;
    }
    case Act::Menu:
        top->findChild<QAction*>(QLatin1String(menuActions[e.arg]))->trigger();
        break;
    case Act::Key:
        activate(top);
        QTest::keyClick(top, e.arg == 1 ? Qt::Key_F1 : Qt::Key_F9);
        break;
    case Act::Press:
        QTest::mouseClick(
            game.control<QPushButton>(
                window, layouts[std::size_t(e.window)].zones[std::size_t(e.arg)].name),
            Qt::LeftButton);
        break;
    case Act::Click:
        testsupport::click(top->client(), e.pos);
        break;
    case Act::DoubleClick:
        testsupport::doubleClick(top->client(), e.pos);
        break;
    case Act::Close:
        testsupport::requestClose(top);
        break;
    }
    testsupport::settle();
}

struct Tally
{
    long events = 0;
    long games = 0;
    long matches = 0; // ended with a verdict
    std::set<int> windowsShown;
    std::set<QString> acts; // each kind of event, and each route taken
};

// One game after another: a fresh one whenever the last has ended.
class Runner
{
public:
    explicit Runner(Model::Fault fault, Tally* tally = nullptr) : fault_(fault), tally_(tally) {}
    ~Runner() { game_.reset(); }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    std::optional<Mismatch> start() { return restart(); }
    const Model& model() const { return *model_; }

    std::optional<Mismatch> step(const Event& e)
    {
        if (!model_->applicable(e))
            return std::nullopt; // a shortened sequence may have lost what made it possible
        model_->apply(e);
        if (tally_)
            note(e);
        send(*game_, e);
        if (auto mismatch = compare(*model_, *game_, seen_))
            return mismatch;
        if (model_->ended)
            return restart();
        return std::nullopt;
    }

private:
    std::optional<Mismatch> restart()
    {
        game_.reset();
        seen_ = {};
        model_.emplace(fault_);
        model_->start();
        game_.emplace();
        testsupport::settle();
        if (tally_)
            ++tally_->games;
        return compare(*model_, *game_, seen_);
    }

    void note(const Event& e)
    {
        ++tally_->events;
        for (const Box& b : model_->boxes) {
            if (b.title == QLatin1String("GameOver") ||
                b.title == QLatin1String("You are a genius!"))
                ++tally_->matches;
        }
        for (int w = 0; w < WindowCount; ++w) {
            if (model_->visible[std::size_t(w)])
                tally_->windowsShown.insert(w);
        }
        QString kind = toString(e).section(QLatin1Char(' '), 0, 1);
        if (e.act == Act::Press || e.act == Act::Key)
            kind = toString(e);
        if (e.act == Act::Click || e.act == Act::DoubleClick) {
            const int zone = Model::zoneAt(e.window, e.pos);
            kind +=
                QLatin1Char(' ') +
                (zone < 0
                     ? QStringLiteral("free area")
                     : QLatin1String(layouts[std::size_t(e.window)].zones[std::size_t(zone)].name));
        }
        tally_->acts.insert(kind);
    }

    Model::Fault fault_;
    Tally* tally_;
    std::optional<Model> model_;
    std::optional<Game> game_;
    Identities seen_;
};

struct Failure
{
    int index; // of the event after which the program differed; -1: at the start
    Mismatch mismatch;
};

std::optional<Failure> replay(const std::vector<Event>& events, Model::Fault fault)
{
    Runner runner(fault);
    if (auto m = runner.start())
        return Failure{-1, *m};
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (auto m = runner.step(events[i]))
            return Failure{int(i), *m};
    }
    return std::nullopt;
}

// Delta debugging: the shortest sequence found that still fails the same check.
std::vector<Event> shrink(std::vector<Event> events, const QString& check, Model::Fault fault,
                          qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto failsAlike = [&](const std::vector<Event>& candidate) {
        const auto failure = replay(candidate, fault);
        return failure && failure->mismatch.check == check;
    };
    std::size_t parts = 2;
    while (events.size() >= 2 && clock.elapsed() < budgetMs) {
        const std::size_t chunk = (events.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < events.size() && clock.elapsed() < budgetMs;
             start += chunk) {
            std::vector<Event> complement(events.begin(), events.begin() + long(start));
            complement.insert(complement.end(),
                              events.begin() + long(std::min(events.size(), start + chunk)),
                              events.end());
            if (failsAlike(complement)) {
                events = std::move(complement);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (parts >= events.size())
                break;
            parts = std::min(events.size(), parts * 2);
        }
    }
    // What replays of a failure leave after its first mismatch is of no use.
    if (const auto failure = replay(events, fault); failure && failure->index >= 0)
        events.resize(std::size_t(failure->index) + 1);
    return events;
}

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

constexpr int eventsPerSeed = 500;
constexpr int defaultEvents = 20000;

// Printed if the process dies, so that a crash replays by seed too.
char crashNote[160] = "tst_soak: crashed before the first seed\n";

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[std::size(fatalSignals)];

extern "C" void onFatalSignal(int signal)
{
    const ssize_t written = write(STDERR_FILENO, crashNote, std::strlen(crashNote));
    (void)written;
    // Then whatever was there before: the test library's own report, or the default.
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if (fatalSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    std::raise(signal);
}

void armCrashNote()
{
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
        sigaction(fatalSignals[i], &action, &previousActions[i]);
}

// The offscreen platform says so for every fixed-size window; it is no finding.
QtMessageHandler previousHandler = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    previousHandler(type, context, message);
}

// Runs one seed; on a mismatch returns the report, shrunk.
struct SeedResult
{
    std::optional<Failure> failure;
    std::vector<Event> events; // up to and with the failing one
};

SeedResult runSeed(unsigned seed, int count, Model::Fault fault, Tally* tally)
{
    std::snprintf(crashNote, sizeof crashNote,
                  "tst_soak: crashed in seed %u; replay with TALLIX_SOAK_SEED=%u "
                  "TALLIX_SOAK_EVENTS=%d\n",
                  seed, seed, count);
    std::mt19937 rng(seed);
    SeedResult result;
    Runner runner(fault, tally);
    if (auto m = runner.start()) {
        result.failure = Failure{-1, *m};
        return result;
    }
    for (int i = 0; i < count; ++i) {
        const Event e = nextEvent(runner.model(), rng);
        result.events.push_back(e);
        if (auto m = runner.step(e)) {
            result.failure = Failure{i, *m};
            return result;
        }
    }
    return result;
}

QString numbered(const std::vector<Event>& events)
{
    QString text;
    for (std::size_t i = 0; i < events.size(); ++i)
        text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(toString(events[i]));
    return text;
}

// The report of a failing seed, with the sequence shrunk.
QString report(unsigned seed, int count, const SeedResult& result, Model::Fault fault,
               std::vector<Event>* shrunk = nullptr)
{
    const Failure& failure = *result.failure;
    QString text = QStringLiteral("seed %1: after event %2 of %3, %4: %5\n")
                       .arg(seed)
                       .arg(failure.index + 1)
                       .arg(count)
                       .arg(failure.mismatch.check, failure.mismatch.detail);
    text += QStringLiteral("events:\n") + numbered(result.events);
    const std::vector<Event> small = shrink(result.events, failure.mismatch.check, fault, 120000);
    const auto again = replay(small, fault);
    text += QStringLiteral("shrunk to %1 events (%2):\n")
                .arg(small.size())
                .arg(again ? again->mismatch.detail : QStringLiteral("no longer fails"));
    text += numbered(small);
    const QString program = QStringLiteral("QT_QPA_PLATFORM=offscreen ") +
                            QCoreApplication::applicationFilePath() + QStringLiteral(" soak");
    text += QStringLiteral("replay: TALLIX_SOAK_SEED=%1 TALLIX_SOAK_EVENTS=%2 %3\n"
                           "    or: TALLIX_SOAK_REPLAY=\"%4\" %3\n")
                .arg(seed)
                .arg(count)
                .arg(program, toString(small));
    if (shrunk)
        *shrunk = small;
    return text;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        armCrashNote();
        previousHandler = qInstallMessageHandler(filterMessages);
    }

    void soak()
    {
        const QString sequence = qEnvironmentVariable("TALLIX_SOAK_REPLAY");
        if (!sequence.isEmpty()) {
            const auto events = parseEvents(sequence);
            QVERIFY2(events, "TALLIX_SOAK_REPLAY: not a sequence of events");
            const auto failure = replay(*events, Model::Fault::None);
            if (failure) {
                QFAIL(qPrintable(QStringLiteral("after event %1, %2: %3")
                                     .arg(failure->index + 1)
                                     .arg(failure->mismatch.check, failure->mismatch.detail)));
            }
            return;
        }

        std::vector<unsigned> seeds;
        int perSeed = eventsPerSeed;
        const bool oneSeed = qEnvironmentVariableIsSet("TALLIX_SOAK_SEED");
        if (oneSeed) {
            seeds.push_back(unsigned(qEnvironmentVariableIntValue("TALLIX_SOAK_SEED")));
            perSeed = envInt("TALLIX_SOAK_EVENTS", eventsPerSeed);
        } else {
            const int total = envInt("TALLIX_SOAK_EVENTS", defaultEvents);
            for (int s = 1; s <= (total + eventsPerSeed - 1) / eventsPerSeed; ++s)
                seeds.push_back(unsigned(s));
        }

        Tally tally;
        QElapsedTimer clock;
        clock.start();
        for (unsigned seed : seeds) {
            const SeedResult result = runSeed(seed, perSeed, Model::Fault::None, &tally);
            if (seeds.size() > 200 && seed % 200 == 0)
                qInfo("soak: %ld events, %.0f s", tally.events, double(clock.elapsed()) / 1000.0);
            if (result.failure)
                QFAIL(qPrintable(report(seed, perSeed, result, Model::Fault::None)));
            // Every game is over and gone: no widget of it may outlive it.
            testsupport::settle();
            QStringList left;
            for (const QWidget* widget : QApplication::allWidgets())
                left.append(QString::fromLatin1(widget->metaObject()->className()) +
                            QLatin1Char(' ') + widget->objectName());
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("seed %1 left %2")
                                                    .arg(seed)
                                                    .arg(left.join(QLatin1String(", ")))));
        }
        qInfo("soak: %ld events over %d seeds, %ld games, %ld matches decided, %.1f s",
              tally.events, int(seeds.size()), tally.games, tally.matches,
              double(clock.elapsed()) / 1000.0);

        // A soak that never reached a window or a route proves nothing about it.
        if (!oneSeed) {
            QCOMPARE(int(tally.windowsShown.size()), int(WindowCount));
            QVERIFY(tally.matches > 0);
            for (const char* kind : {"take 1",
                                     "take 4",
                                     "menu New",
                                     "menu End",
                                     "menu TheGame",
                                     "key frmTallix F1",
                                     "key frmTallix F9",
                                     "key frmRules F1",
                                     "press frmPlayAgain cmdYes",
                                     "press frmPlayAgain cmdNo",
                                     "press frmRules cmdLetsgo",
                                     "press frmFragment1 cmdSeeya",
                                     "press frmFragment5 cmdFarewell",
                                     "click frmPlayAgain Label1",
                                     "click frmTallix cmd2",
                                     "dblclick frmPlayAgain free area",
                                     "dblclick frmPlayAgain Label1",
                                     "dblclick frmPlayAgain cmdYes",
                                     "dblclick frmPlayAgain cmdNo",
                                     "dblclick frmFragment4 free area",
                                     "dblclick frmFragment4 txtFragment4",
                                     "dblclick frmFragment4 cmdGoodbye",
                                     "dblclick frmTallix cmd1",
                                     "dblclick frmTallix lblNumberLeft",
                                     "close frmTallix",
                                     "close frmPlayAgain",
                                     "close frmRules",
                                     "close frmFragment1",
                                     "close frmFragment2",
                                     "close frmFragment3",
                                     "close frmFragment4",
                                     "close frmFragment5"}) {
                QVERIFY2(tally.acts.count(QString::fromLatin1(kind)), kind);
            }
        }
    }

    // Sequences that once went wrong, or that reach corners a random player seldom finds.
    void sequences_data()
    {
        QTest::addColumn<QString>("events");
        const QString verdict = QStringLiteral("take 4; take 4; take 4; take 4; take 1");
        QTest::newRow("Let's Go! with only the hidden main window left")
            << QStringLiteral("menu TheGame; %1; close frmPlayAgain; press frmRules cmdLetsgo")
                   .arg(verdict);
        QTest::newRow("rules window closed with only the hidden main window left")
            << QStringLiteral("menu TheGame; %1; close frmPlayAgain; close frmRules").arg(verdict);
        QTest::newRow("main window closed, then the rules window by its button")
            << QStringLiteral("menu TheGame; close frmTallix; press frmRules cmdLetsgo");
        QTest::newRow("fragment 1 closed with nothing else visible")
            << QStringLiteral(
                   "%1; press frmPlayAgain cmdNo; close frmPlayAgain; close frmFragment1")
                   .arg(verdict);
        QTest::newRow("every route, then YES")
            << QStringLiteral(
                   "menu End; menu TheGame; %1; press frmPlayAgain cmdNo; "
                   "click frmPlayAgain 150,24; dblclick frmPlayAgain 150,97; "
                   "dblclick frmFragment4 50,140; press frmPlayAgain cmdYes; key frmTallix F1")
                   .arg(verdict);
        QTest::newRow("double-clicks on the take buttons")
            << QStringLiteral("dblclick frmTallix 240,24; dblclick frmTallix 384,24; "
                              "dblclick frmTallix 384,24; dblclick frmTallix 240,24; take 1");
        QTest::newRow("double-click on YES")
            << QStringLiteral("menu TheGame; %1; dblclick frmPlayAgain 80,72; take 2").arg(verdict);
    }
    void sequences()
    {
        QFETCH(QString, events);
        const auto parsed = parseEvents(events);
        QVERIFY(parsed);
        QCOMPARE(toString(*parsed), events); // the notation reads back as it prints
        const auto failure = replay(*parsed, Model::Fault::None);
        if (failure) {
            QFAIL(qPrintable(QStringLiteral("after event %1 (%2), %3: %4")
                                 .arg(failure->index + 1)
                                 .arg(failure->index >= 0
                                          ? toString((*parsed)[std::size_t(failure->index)])
                                          : QString())
                                 .arg(failure->mismatch.check, failure->mismatch.detail)));
        }
    }

    // The soak notices a program that breaks a rule, and shrinks the failure to what matters.
    void noticesAndShrinksAFault()
    {
        SeedResult result;
        unsigned seed = 1;
        for (; seed <= 20 && !result.failure; ++seed)
            result = runSeed(seed, eventsPerSeed, Model::Fault::NoOpensNothing, nullptr);
        QVERIFY(result.failure);
        QCOMPARE(result.failure->mismatch.check, QString("visible windows"));
        std::vector<Event> small;
        const QString text =
            report(seed - 1, eventsPerSeed, result, Model::Fault::NoOpensNothing, &small);
        QVERIFY2(text.contains("replay: TALLIX_SOAK_SEED="), qPrintable(text));
        QVERIFY(!small.empty());
        QVERIFY(small.size() < result.events.size() || result.events.size() <= 7);
        // It still fails, on NO, and no single event can be left out.
        const auto failure = replay(small, Model::Fault::NoOpensNothing);
        QVERIFY(failure);
        QCOMPARE(failure->index, int(small.size()) - 1);
        const Event& last = small.back();
        QCOMPARE(last.window, int(PlayAgain));
        for (std::size_t i = 0; i < small.size(); ++i) {
            std::vector<Event> less = small;
            less.erase(less.begin() + long(i));
            const auto f = replay(less, Model::Fault::NoOpensNothing);
            QVERIFY2(!f || f->mismatch.check != failure->mismatch.check,
                     qPrintable(toString(less)));
        }
        // The unbroken model agrees with the program on the same events.
        QVERIFY(!replay(small, Model::Fault::None));
    }
};

int main(int argc, char** argv)
{
    // A long soak outlasts the test library's five minutes for one test function; the normal
    // run keeps that watchdog, and CTest's timeout.
    if ((qEnvironmentVariableIsSet("TALLIX_SOAK_EVENTS") ||
         qEnvironmentVariableIsSet("TALLIX_SOAK_SEED")) &&
        !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    QApplication app(argc, argv);
    TestSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
