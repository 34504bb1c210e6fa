// SPDX-License-Identifier: MIT
// In-process timings of the game's own work: the rule over every match, a turn and a new match
// through the real main window, and building and showing each side window; a turn on the
// toolkit's floor window for comparison. Not a test: bench/startup runs it.
//   QT_QPA_PLATFORM=offscreen bench_game
// Besides Qt Test's results it prints one "figure:" line per goal.
#include "floorwindow.h"
#include "match/frmtallix.h"
#include "match/match.h"
#include "paintwatch.h"
#include "tests/support/playout.h"
#include "ui/forms.h"
#include "windows/names.h"
#include "windows/sidewindows.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double turnGoalUs = 100;
// A turn on screen against the floor window's repaint of the same changes.
constexpr double turnOnScreenGoal = 1.03;
constexpr double sideWindowGoalMs = 20;

// Counts the matches as they end.
struct MatchCount
{
    int matches = 0;
    bool operator()(const playout::Turn& turn)
    {
        matches += turn.ended != playout::Ended::No;
        return true;
    }
};

QString tallixName()
{
    return QString::fromLatin1(windows::formName(windows::Tallix).text);
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

std::unique_ptr<ui::Session> newSession()
{
    auto session = std::make_unique<ui::Session>();
    match::registerForms(*session);
    windows::registerForms(*session);
    return session;
}

qint64 median(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Qt Test runs a benchmark function twice, a warm-up first; each figure is printed once, at the
// end, with the value of the run Qt Test reports, the last, unless it is about the process's
// first time.
enum class Run { Last, First };

struct Figure
{
    QByteArray what;
    double value;
    const char* unit;
    double goal; // 0: none
};

std::vector<Figure>& figures()
{
    static std::vector<Figure> kept;
    return kept;
}

void figure(const char* what, double value, const char* unit, double goal = 0, Run run = Run::Last)
{
    std::vector<Figure>& kept = figures();
    const auto it =
        std::find_if(kept.begin(), kept.end(), [what](const Figure& f) { return f.what == what; });
    if (it == kept.end())
        kept.push_back({QByteArray(what), value, unit, goal});
    else if (run == Run::Last)
        it->value = value;
}

void printFigures()
{
    for (const Figure& f : figures()) {
        if (f.goal > 0)
            qInfo("figure: %-36s %9.2f %s  (goal under %g %s: %s)", f.what.constData(), f.value,
                  f.unit, f.goal, f.unit, f.value < f.goal ? "met" : "missed");
        else
            qInfo("figure: %-36s %9.2f %s", f.what.constData(), f.value, f.unit);
    }
}

// Accessibility active as a screen reader's arrival makes it, the events counted where a reader's
// bridge would send them on; as it was again when it goes.
class Reader
{
public:
    Reader() : previous_(QAccessible::installUpdateHandler(count))
    {
        if (platform_)
            platform_->setActive(true);
    }
    ~Reader()
    {
        if (platform_)
            platform_->setActive(wasActive_);
        QAccessible::installUpdateHandler(previous_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    static inline int events = 0;

private:
    static void count(QAccessibleEvent*) { ++events; }

    QAccessible::UpdateHandler previous_;
    QPlatformAccessibility* platform_ =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    bool wasActive_ = platform_ && platform_->isActive();
};

// Activates a window as a desktop does when it is clicked, and lets it repaint, untimed.
bool activate(QWidget& window)
{
    window.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&window);
    settle();
    return active;
}

} // namespace

class BenchGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void allMatches();
    void turn();
    void turnOnScreen_data();
    void turnOnScreen();
    void newMatch();
    void sideWindow_data();
    void sideWindow();

private:
    // What the labels showed after a timed turn, for the floor to show the same.
    struct Shown
    {
        QString numberLeft, you, me, display;
    };

    match::FrmTallix& main()
    {
        return static_cast<match::FrmTallix&>(session_->form(tallixName()));
    }

    std::unique_ptr<ui::Session> session_;
};

void BenchGame::initTestCase()
{
    // As the game starts: the main window first.
    PaintWatch watch(tallixName());
    session_ = newSession();
    session_->show(windows::formName(windows::Tallix));
    QVERIFY(watch.wait());
    settle();
}

void BenchGame::cleanupTestCase()
{
    session_.reset();
    settle();
    printFigures();
}

void BenchGame::allMatches()
{
    match::Match opening;
    opening.reset();
    int matches = 0;
    QElapsedTimer timer;
    timer.start();
    int rounds = 0;
    QBENCHMARK
    {
        MatchCount count;
        playout::playOut(opening, count);
        matches = count.matches;
        ++rounds;
    }
    QCOMPARE(matches, 1276);
    figure("all 1,276 matches through the rule", double(timer.nsecsElapsed()) / rounds / 1e3, "us");
}

// The player takes one: the click handler, the computer's answer and the labels set. A match is
// renewed, untimed, before it could reach its verdict.
void BenchGame::turn()
{
    match::FrmTallix& form = main();
    auto* take = form.control<QPushButton>("cmd1");
    auto* renew = form.window()->findChild<QAction*>(QStringLiteral("mnuNew"));
    QVERIFY(take && renew);
    activate(*form.window());

    constexpr int turns = 2000;
    std::vector<qint64> samples;
    samples.reserve(turns);
    for (int i = 0; i < turns; ++i) {
        if (form.state().SticksLeft <= 8) {
            renew->trigger();
            settle();
        }
        const int16_t before = form.state().SticksLeft;
        QElapsedTimer timer;
        timer.start();
        take->click();
        samples.push_back(timer.nsecsElapsed());
        QVERIFY(form.state().SticksLeft < before - 1);
        settle();
    }
    figure("turn, handler", double(median(samples)) / 1e3, "us", turnGoalUs);
    QTest::setBenchmarkResult(double(median(samples)), QTest::WalltimeNanoseconds);
}

// A turn on screen, the handler and the repaint, against what the toolkit alone spends on the
// same changes to the floor window: the take buttons disabled and enabled again, three numbers
// and the status line set to what the game's turn showed, the focus back on the first button,
// and the repaint. The two take turns in blocks, each window active during its own as on a
// desktop, so that a change in the machine's load weighs on both alike. Then the same with a
// screen reader listening: the game also tells it what changed, and the toolkit tells it of the
// floor's changes.
void BenchGame::turnOnScreen_data()
{
    QTest::addColumn<bool>("reader");
    QTest::newRow("no reader") << false;
    QTest::newRow("a reader listening") << true;
}

void BenchGame::turnOnScreen()
{
    QFETCH(bool, reader);
    std::optional<Reader> listening;
    if (reader) {
        listening.emplace();
        if (!QAccessible::isActive())
            QSKIP("This platform has no accessibility to make active");
    }
    match::FrmTallix& form = main();
    auto* take = form.control<QPushButton>("cmd1");
    auto* renew = form.window()->findChild<QAction*>(QStringLiteral("mnuNew"));
    QVERIFY(take && renew);

    QMainWindow window;
    window.setObjectName(QStringLiteral("floor"));
    const floorwindow::Controls controls = floorwindow::build(window);
    // Clear of the game's window, which is centred, so that neither hides the other.
    window.move(0, 0);
    {
        PaintWatch watch(window.objectName());
        window.show();
        QVERIFY(watch.wait());
    }
    settle();

    constexpr int blocks = 40;
    constexpr int turnsPerBlock = 50;
    std::vector<qint64> gameSamples;
    std::vector<qint64> floorSamples;
    gameSamples.reserve(blocks * turnsPerBlock);
    floorSamples.reserve(blocks * turnsPerBlock);
    std::vector<Shown> shown;
    int gameEvents = 0;
    int floorEvents = 0;
    for (int block = 0; block < blocks; ++block) {
        QVERIFY(activate(*form.window()));
        shown.clear();
        for (int i = 0; i < turnsPerBlock; ++i) {
            if (form.state().SticksLeft <= 8) {
                renew->trigger();
                settle();
            }
            const int16_t before = form.state().SticksLeft;
            PaintWatch watch(form.name());
            const int events = Reader::events;
            QElapsedTimer timer;
            timer.start();
            take->click();
            QVERIFY(watch.wait());
            gameSamples.push_back(timer.nsecsElapsed());
            gameEvents += Reader::events - events;
            QVERIFY(form.state().SticksLeft < before - 1);
            auto text = [&form](const char* label) { return form.control<QLabel>(label)->text(); };
            shown.push_back(
                {text("lblNumberLeft"), text("lblYou"), text("lblMe"), text("lblDisplay")});
            settle();
        }

        QVERIFY(activate(window));
        for (const Shown& next : shown) {
            PaintWatch watch(window.objectName());
            const int events = Reader::events;
            QElapsedTimer timer;
            timer.start();
            for (QPushButton* button : controls.take)
                button->setEnabled(false);
            controls.numberLeft->setText(next.numberLeft);
            controls.you->setText(next.you);
            controls.me->setText(next.me);
            controls.display->setText(next.display);
            for (QPushButton* button : controls.take)
                button->setEnabled(true);
            controls.take[0]->setFocus(Qt::OtherFocusReason);
            QVERIFY(watch.wait());
            floorSamples.push_back(timer.nsecsElapsed());
            floorEvents += Reader::events - events;
            settle();
        }
    }
    const double gameUs = double(median(gameSamples)) / 1e3;
    const double floorUs = double(median(floorSamples)) / 1e3;
    if (reader) {
        const double turns = double(gameSamples.size());
        figure("with a reader: turn on screen", gameUs, "us");
        figure("with a reader: the floor's repaint", floorUs, "us");
        figure("with a reader: the ratio", gameUs / floorUs, "x");
        figure("with a reader: accessibility events, game", gameEvents / turns, "a turn");
        figure("with a reader: accessibility events, floor", floorEvents / turns, "a turn");
    } else {
        figure("turn, handler and repaint", gameUs, "us", turnGoalUs);
        figure("turn on the floor window, repaint", floorUs, "us");
        figure("turn on screen / the floor's repaint", gameUs / floorUs, "x", turnOnScreenGoal);
    }
    QTest::setBenchmarkResult(double(median(gameSamples)), QTest::WalltimeNanoseconds);
}

void BenchGame::newMatch()
{
    auto* renew = main().window()->findChild<QAction*>(QStringLiteral("mnuNew"));
    QVERIFY(renew);
    QElapsedTimer timer;
    timer.start();
    int rounds = 0;
    QBENCHMARK
    {
        renew->trigger();
        ++rounds;
    }
    QCOMPARE(main().state().SticksLeft, int16_t(match::opening));
    figure("new match, handler", double(timer.nsecsElapsed()) / rounds / 1e3, "us");
}

void BenchGame::sideWindow_data()
{
    QTest::addColumn<QString>("name");
    const auto session = newSession();
    for (const QString& name : session->names()) {
        if (name != tallixName())
            QTest::newRow(qPrintable(name)) << name;
    }
}

// Built, laid out, shown and painted, each time in a session of its own so that closing it asks
// nothing. The process's first show of a window also loads what it is the first to need.
void BenchGame::sideWindow()
{
    QFETCH(QString, name);
    constexpr int shows = 30;
    std::vector<qint64> samples;
    samples.reserve(shows);
    for (int i = 0; i < shows; ++i) {
        auto session = newSession();
        ui::Form& form = session->form(name);
        PaintWatch watch(name);
        QElapsedTimer timer;
        timer.start();
        form.show();
        QVERIFY(watch.wait());
        samples.push_back(timer.nsecsElapsed());
        session.reset();
        settle();
    }
    const QByteArray first = (name + QStringLiteral(", first show")).toLatin1();
    figure(first.constData(), double(samples.front()) / 1e6, "ms", sideWindowGoalMs, Run::First);
    const QByteArray again = (name + QStringLiteral(", shown again")).toLatin1();
    figure(again.constData(), double(median(samples)) / 1e6, "ms", sideWindowGoalMs);
    QTest::setBenchmarkResult(double(median(samples)), QTest::WalltimeNanoseconds);
}

QTEST_MAIN(BenchGame)
#include "bench_game.moc"
