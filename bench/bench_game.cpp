// SPDX-License-Identifier: MIT
// In-process timings of the game's own work: the rule over every match, a turn and a new match
// through the real main window, and building and showing each side window; a turn on the
// toolkit's floor window for comparison. Not a test: bench/startup runs it.
//   QT_QPA_PLATFORM=offscreen bench_game
// Besides Qt Test's results it prints one "figure:" line per goal.
#include "floorwindow.h"
#include "match/frmtallix.h"
#include "match/match.h"
#include "tests/support/playout.h"
#include "ui/forms.h"
#include "windows/names.h"
#include "windows/sidewindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr double turnGoalUs = 100;
// A turn on screen against the floor window's repaint of the same changes.
constexpr double turnOnScreenGoal = 1.2;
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

// Notes when any widget of the window with the given object name is painted; the window need
// not exist yet.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QString window) : window_(std::move(window))
    {
        QApplication::instance()->installEventFilter(this);
    }

    // Runs the event loop until the window has been painted. The pass that paints it paints
    // every dirty widget in it.
    bool wait()
    {
        QElapsedTimer timeout;
        timeout.start();
        while (!painted_ && timeout.elapsed() < 5000)
            QCoreApplication::processEvents();
        return painted_;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window()->objectName() == window_)
            painted_ = true;
        return false;
    }

private:
    QString window_;
    bool painted_ = false;
};

QString tallixName()
{
    return QString::fromLatin1(windows::formName(windows::Tallix));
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

// Qt Test may run a benchmark function more than once; each figure is printed once.
bool firstTime(const char* what)
{
    static std::set<QByteArray> printed;
    return printed.insert(QByteArray(what)).second;
}

void figure(const char* what, double value, const char* unit, double goal)
{
    if (firstTime(what))
        qInfo("figure: %-36s %9.2f %s  (goal under %g %s: %s)", what, value, unit, goal, unit,
              value < goal ? "met" : "missed");
}

void figure(const char* what, double value, const char* unit)
{
    if (firstTime(what))
        qInfo("figure: %-36s %9.2f %s", what, value, unit);
}

} // namespace

class BenchGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void allMatches();
    void turn_data();
    void turn();
    void floorTurn();
    void newMatch();
    void sideWindow_data();
    void sideWindow();

private:
    // What the labels showed after each timed turn, for the floor to show the same.
    struct Shown
    {
        QString numberLeft, you, me, display;
    };

    match::FrmTallix& main()
    {
        return static_cast<match::FrmTallix&>(session_->form(tallixName()));
    }

    std::unique_ptr<ui::Session> session_;
    std::vector<Shown> shown_;
    double turnOnScreenUs_ = 0;
};

void BenchGame::initTestCase()
{
    // As the game starts: the main window first.
    PaintWatch watch(tallixName());
    session_ = newSession();
    session_->show(tallixName());
    QVERIFY(watch.wait());
    settle();
}

void BenchGame::cleanupTestCase()
{
    session_.reset();
    settle();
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

void BenchGame::turn_data()
{
    QTest::addColumn<bool>("painted");
    QTest::newRow("handler") << false;
    QTest::newRow("handler and repaint") << true;
}

// The player takes one: the click handler, the computer's answer and the labels set (and, in
// the second row, painted). A match is renewed, untimed, before it could reach its verdict.
void BenchGame::turn()
{
    QFETCH(bool, painted);
    match::FrmTallix& form = main();
    auto* take = form.control<QPushButton>("cmd1");
    auto* renew = form.window()->findChild<QAction*>(QStringLiteral("mnuNew"));
    QVERIFY(take && renew);

    constexpr int turns = 2000;
    std::vector<qint64> samples;
    samples.reserve(turns);
    for (int i = 0; i < turns; ++i) {
        if (form.state().SticksLeft <= 8) {
            renew->trigger();
            settle();
        }
        const int16_t before = form.state().SticksLeft;
        PaintWatch watch(form.name());
        QElapsedTimer timer;
        timer.start();
        take->click();
        if (painted)
            QVERIFY(watch.wait());
        samples.push_back(timer.nsecsElapsed());
        QVERIFY(form.state().SticksLeft < before - 1);
        if (painted) {
            auto text = [&form](const char* label) { return form.control<QLabel>(label)->text(); };
            shown_.push_back(
                {text("lblNumberLeft"), text("lblYou"), text("lblMe"), text("lblDisplay")});
        }
        settle();
    }
    const double us = double(median(samples)) / 1e3;
    if (painted) {
        figure("turn, handler and repaint", us, "us", turnGoalUs);
        turnOnScreenUs_ = us;
    } else {
        figure("turn, handler", us, "us", turnGoalUs);
    }
    QTest::setBenchmarkResult(double(median(samples)), QTest::WalltimeNanoseconds);
}

// What the toolkit alone spends on a turn's changes to the same window: the take buttons
// disabled and enabled again, three numbers and the status line set, and the repaint. The
// labels show what the game's own turns showed, where those ran first.
void BenchGame::floorTurn()
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("floor"));
    const floorwindow::Controls controls = floorwindow::build(window);
    {
        PaintWatch watch(window.objectName());
        window.show();
        QVERIFY(watch.wait());
    }
    settle();

    constexpr int turns = 2000;
    std::vector<qint64> samples;
    samples.reserve(turns);
    int left = 25;
    int you = 0;
    int me = 0;
    for (int i = 0; i < turns; ++i) {
        if (left <= 8)
            left = 25, you = 0, me = 0;
        PaintWatch watch(window.objectName());
        QElapsedTimer timer;
        timer.start();
        for (QPushButton* button : controls.take)
            button->setEnabled(false);
        left -= 2, you += 1, me += 1;
        Shown next{QString::number(left), QString::number(you), QString::number(me),
                   QStringLiteral("I took 1. It is your turn")};
        if (!shown_.empty())
            next = shown_[static_cast<std::size_t>(i) % shown_.size()];
        controls.numberLeft->setText(next.numberLeft);
        controls.you->setText(next.you);
        controls.me->setText(next.me);
        controls.display->setText(next.display);
        for (QPushButton* button : controls.take)
            button->setEnabled(true);
        controls.take[0]->setFocus(Qt::OtherFocusReason);
        QVERIFY(watch.wait());
        samples.push_back(timer.nsecsElapsed());
        settle();
    }
    const double floorUs = double(median(samples)) / 1e3;
    figure("turn on the floor window, repaint", floorUs, "us");
    if (turnOnScreenUs_ > 0)
        figure("turn on screen / the floor's repaint", turnOnScreenUs_ / floorUs, "x",
               turnOnScreenGoal);
    QTest::setBenchmarkResult(double(median(samples)), QTest::WalltimeNanoseconds);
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
    figure(first.constData(), double(samples.front()) / 1e6, "ms", sideWindowGoalMs);
    const QByteArray again = (name + QStringLiteral(", shown again")).toLatin1();
    figure(again.constData(), double(median(samples)) / 1e6, "ms", sideWindowGoalMs);
    QTest::setBenchmarkResult(double(median(samples)), QTest::WalltimeNanoseconds);
}

QTEST_MAIN(BenchGame)
#include "bench_game.moc"
