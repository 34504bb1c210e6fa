// SPDX-License-Identifier: MIT
// The window services on windows of the test's own, apart from the game.
#include "icons/renderings.h"
#include "support/testsupport.h"
#include "ui/controls.h"
#include "ui/desktop/placement.h"
#include "ui/forms.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <optional>

using testsupport::Box;
using testsupport::settle;

namespace {

// Drives ui::Session and ui::Form with small forms made here, checking when a form is created,
// loaded, hidden, closed and destroyed, when a run ends and where windows open. Each test starts
// with a new session that knows four names; a form comes into being when first named or shown, its
// window when first shown. Probe counts the calls it gets and runs hooks, so a test sets a hook,
// acts on the form and then reads the counters. Destroying a closed window and ending the run wait
// for the event loop, hence the settle calls before those checks. Two tests start this program
// again as a child process, because they look at how a process ends.
constexpr ui::ControlLayout probeControls[] = {
    {.name = "cmdAct", .kind = ui::Kind::Button, .caption = "Act", .box = {150, 150, 900, 450}},
    {.name = "lblNote",
     .kind = ui::Kind::Label,
     .caption = "<b>note</b>",
     .box = {150, 750, 900, 300}},
};

// A window whose handlers count their runs and run whatever the test gives them.
class Probe : public ui::Form
{
public:
    // The default client of 3000 x 1500 twips is 200 x 100 pixels, the size the frame test
    // expects.
    explicit Probe(const char* name, bool minimize = true, ui::TwipSize client = {3000, 1500})
        : Form(ui::WindowName(name),
               {.caption = "Probe", .client = client, .minimizeButton = minimize, .icon = "moon"})
    {
        reactToDblClick([this] { ++dblClicks; });
    }

    // These counters belong to the form, not to its window, so they go on counting over close and
    // a new show.
    int initialized = 0;
    int loaded = 0;
    int unloaded = 0;
    int dblClicks = 0;
    int builds = 0;
    int value = 0; // a value its procedures hold
    std::function<void()> onLoadDo;
    std::function<void()> onUnloadDo;
    std::function<void()> onAct;
    // A window that Act shows, by name, as the game's windows show each other.
    std::optional<ui::WindowName> actShows;
    // True only once the whole click handler has run, so a test can tell that showing or closing
    // windows inside it did not cut it short.
    bool actFinished = false;

protected:
    // Runs once for every window built, so again at the first show after a close. Whatever it sets
    // up must hang on the given window and not on the form, or it would pile up with each build.
    void build(ui::Window& window) override
    {
        ++builds;
        ui::addControls(window.client(), probeControls);
        // The client is the connection's context, so the connection goes with the window and a
        // later build makes its own.
        QObject::connect(need<QPushButton>("cmdAct"), &QPushButton::clicked, window.client(),
                         [this] {
                             // Cleared first, so that a true left by an earlier click cannot pass
                             // for this one.
                             actFinished = false;
                             if (onAct)
                                 onAct();
                             if (actShows)
                                 session().show(*actShows);
                             // Written after hooks that may have closed this form's window; it
                             // relies on the form object outliving the window.
                             actFinished = true;
                         });
    }
    void onInitialize() override { ++initialized; }
    void onLoad() override
    {
        // Counted before the hook runs, so a hook that shows the form again already finds this
        // load in the count. onUnload keeps the same order, which lets a handler check the count
        // right after close.
        ++loaded;
        if (onLoadDo)
            onLoadDo();
    }
    void onUnload() override
    {
        ++unloaded;
        if (onUnloadDo)
            onUnloadDo();
    }
};

// A window whose build asks for a control its layout lacks.
class Misspelt : public ui::Form
{
public:
    Misspelt()
        : Form(ui::WindowName("frmMisspelt"), {.caption = "Misspelt",
                                               .client = {3000, 1500},
                                               .minimizeButton = true,
                                               .icon = "moon"})
    {}

protected:
    void build(ui::Window& window) override
    {
        ui::addControls(window.client(), probeControls);
        // The layout has cmdAct, not cmdAtc, and the difference is deliberate. The result is
        // dropped because the call is expected to stop the program with a message naming the form
        // and the control.
        need<QPushButton>("cmdAtc");
    }
};

// Set only in the environment of a child process. A test that finds it set takes its child branch;
// without that check each child would start another one.
constexpr const char* childEnvironment = "TALLIX_FORMS_CHILD";

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the rows for the slot of the same name.
class TestForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<ui::Session> session;

    // Naming a form creates it, so a test about forms that do not exist yet must use find instead.
    // The cast is unchecked and holds only for names registered with a Probe factory.
    Probe& probe(const char* name) { return static_cast<Probe&>(session->form(name)); }

private slots:
    // Qt Test calls this before each test function and before each data row, so no row sees forms
    // or counters of another.
    void init()
    {
        session = std::make_unique<ui::Session>();
        // The factories run later than this loop; capturing the pointer by value is enough because
        // it points to a string literal.
        for (const char* name : {"frmA", "frmB"})
            session->add(ui::WindowName(name), [name] { return std::make_unique<Probe>(name); });
        session->add(ui::WindowName("frmFixed"),
                     [] { return std::make_unique<Probe>("frmFixed", false); });
        // 1500 x 1200 pixels: larger than any screen the tests run on.
        session->add(ui::WindowName("frmHuge"), [] {
            return std::make_unique<Probe>("frmHuge", false, ui::TwipSize{22500, 18000});
        });
    }
    // The session goes first, then the event loop gets its turn, so that windows waiting for
    // deletion are gone before the next test looks at the top-level widgets.
    void cleanup()
    {
        session.reset();
        settle();
    }

    void namesInOrderOfRegistration()
    {
        QCOMPARE(session->names(), (QStringList{"frmA", "frmB", "frmFixed", "frmHuge"}));
        // Registering a known name again must neither add a second entry nor move the first one.
        session->add(ui::WindowName("frmA"), [] { return std::make_unique<Probe>("frmA"); });
        QCOMPARE(session->names(), (QStringList{"frmA", "frmB", "frmFixed", "frmHuge"}));
        QVERIFY(!session->find("frmA")); // listing creates nothing
    }

    // A window's handler shows a window of its own run, also while another run exists beside it.
    void handlersReachTheirOwnSession()
    {
        // Both sessions know frmA and frmB, so only the session a form belongs to can decide which
        // frmB the click shows. The last two checks look at both sides.
        Probe& a = probe("frmA");
        a.show();
        ui::Session other;
        for (const char* name : {"frmA", "frmB"})
            other.add(ui::WindowName(name), [name] { return std::make_unique<Probe>(name); });
        a.actShows = ui::WindowName("frmB");
        QTest::mouseClick(a.control<QPushButton>("cmdAct"), Qt::LeftButton);
        QVERIFY(a.actFinished);
        QVERIFY(session->find("frmB") && session->find("frmB")->isVisible());
        QVERIFY(!other.find("frmB"));
    }

    void formIsCreatedOnceWhenFirstNamed()
    {
        QVERIFY(!session->find("frmA"));
        // The first naming creates the form and runs Initialize; the second must return the same
        // object without running it again. Neither loads it: that is left to show.
        Probe& a = probe("frmA");
        QCOMPARE(a.initialized, 1);
        QCOMPARE(&probe("frmA"), &a);
        QCOMPARE(a.initialized, 1);
        QVERIFY(!a.isLoaded());
        QCOMPARE(a.loaded, 0);
    }

    void showLoadsOnceAndMakesVisible()
    {
        Probe& a = probe("frmA");
        a.show();
        QVERIFY(a.isLoaded());
        QVERIFY(a.isVisible());
        QCOMPARE(a.loaded, 1);
        QWidget* first = a.window();
        a.show();
        QCOMPARE(a.loaded, 1);
        QCOMPARE(a.builds, 1);
        QCOMPARE(a.window(), first);
        // Looks through the application's top-level widgets, because a second window built by
        // mistake and left alive would not show in a.window().
        const auto named = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(named.begin(), named.end(),
                               [](QWidget* w) { return w->objectName() == "frmA"; }),
                 1);
    }

    void showInsideLoadOnlyMakesVisible()
    {
        Probe& a = probe("frmA");
        // Load runs when the form already counts as loaded. A show from inside it therefore must
        // not build or load again, which would otherwise call this hook without end. A failed
        // check in here leaves only the hook, but still fails the test.
        a.onLoadDo = [&a] {
            QVERIFY(a.isLoaded());
            a.show();
            QVERIFY(a.isVisible());
        };
        a.show();
        QCOMPARE(a.loaded, 1);
        QCOMPARE(a.builds, 1);
    }

    void hideKeepsLoaded()
    {
        Probe& a = probe("frmA");
        a.show();
        // The changed text serves as a mark: a rebuilt window would show the layout's caption
        // again.
        a.control<QLabel>("lblNote")->setText("kept");
        a.hide();
        QVERIFY(!a.isVisible());
        QVERIFY(a.isLoaded());
        a.show();
        QCOMPARE(a.loaded, 1);
        QCOMPARE(a.control<QLabel>("lblNote")->text(), QString("kept"));
    }

    void closeUnloadsDestroysAndShowBuildsAfresh()
    {
        Probe& b = probe("frmB");
        b.show(); // keeps the session alive
        Probe& a = probe("frmA");
        a.show();
        a.value = 42;
        a.control<QLabel>("lblNote")->setText("changed");
        // A QPointer turns null when its object is deleted, so it tells destruction apart from the
        // form merely letting go of the window.
        QPointer<QWidget> old = a.window();
        a.close();
        QCOMPARE(a.unloaded, 1);
        QVERIFY(!a.isLoaded());
        // The form drops its window at once, but the widget itself need only be gone after the
        // event loop has run.
        QVERIFY(!a.window());
        settle();
        QVERIFY(old.isNull());
        QVERIFY(!session->hasEnded());

        a.show();
        // The form object stayed and only the window is new: Load has run twice, Initialize once,
        // the value 42 is kept, and the label is back to its caption.
        QCOMPARE(a.loaded, 2);
        QCOMPARE(a.initialized, 1);
        QCOMPARE(a.value, 42);
        QCOMPARE(a.control<QLabel>("lblNote")->text(), QString("<b>note</b>"));
    }

    void closingWhatIsNotLoadedDoesNothing()
    {
        // The form exists here but has no window. Its close must not run Unload, nor count as the
        // close that ends the run, although no window is visible.
        Probe& a = probe("frmA");
        a.close();
        QCOMPARE(a.unloaded, 0);
        settle();
        QVERIFY(!session->hasEnded());
    }

    // Only show, or a reference that needs the object, creates a form: closing or hiding one
    // that does not exist yet leaves it uncreated, its Initialize not run.
    void closeAndHideCreateNothing_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("close") << true;
        QTest::newRow("hide") << false;
    }
    // Goes through the session by name, since probe() would itself create the form under test.
    void closeAndHideCreateNothing()
    {
        QFETCH(bool, close);
        if (close)
            session->close(ui::WindowName("frmA"));
        else
            session->hide(ui::WindowName("frmA"));
        QVERIFY(!session->find("frmA"));
        settle();
        QVERIFY(!session->hasEnded());

        // The earlier request must leave nothing behind: this show creates and loads the form as
        // if it were the first call.
        session->show(ui::WindowName("frmA"));
        Probe& a = probe("frmA");
        QCOMPARE(a.initialized, 1);
        QCOMPARE(a.loaded, 1);
        QCOMPARE(a.unloaded, 0);
        QVERIFY(a.isVisible());
    }

    void windowMayCloseInsideItsOwnHandler()
    {
        // With frmB visible, closing frmA does not end the run, so the test sees only what the
        // close does to its own window.
        probe("frmB").show();
        Probe& a = probe("frmA");
        a.show();
        // The click signal comes from a button inside the window being closed. If close deleted
        // the window on the spot, control would return into a destroyed button; Unload, however,
        // must have run by the time close returns.
        a.onAct = [&a] {
            a.close();
            QCOMPARE(a.unloaded, 1);
        };
        QTest::mouseClick(a.control<QPushButton>("cmdAct"), Qt::LeftButton);
        QVERIFY(a.actFinished);
        QVERIFY(!a.isLoaded());
        settle();
        QVERIFY(!session->hasEnded());
    }

    // A close that leaves no window visible ends the run, judged once the handler is done:
    // closing the last window and showing it again in one handler goes on.
    void endsWhenNothingIsLoaded_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("ended");
        QTest::newRow("closed") << false << true;
        QTest::newRow("closed and shown again") << true << false;
    }
    void endsWhenNothingIsLoaded()
    {
        QFETCH(bool, reopen);
        QFETCH(bool, ended);
        Probe& a = probe("frmA");
        Probe& b = probe("frmB");
        a.show();
        b.show();
        // Both windows are now hidden but still loaded, and even after the event loop has run this
        // must not count as the end.
        b.hide();
        a.hide(); // hiding alone ends nothing
        settle();
        QVERIFY(!session->hasEnded());
        a.close();
        b.close();
        QVERIFY(!a.isLoaded() && !b.isLoaded());
        if (reopen)
            a.show();
        // Holds in both rows: the end is judged only when the event loop runs, which leaves a
        // handler time to show a window again.
        QVERIFY(!session->hasEnded());
        settle();
        QCOMPARE(session->hasEnded(), ended);
        QCOMPARE(a.isLoaded(), reopen);
    }

    // A close request that leaves only hidden windows ends the run; one that leaves a visible
    // window does not.
    void closeRequestNeverLeavesTheGameInvisible_data()
    {
        QTest::addColumn<bool>("otherHidden");
        QTest::addColumn<bool>("ended");
        QTest::newRow("other hidden") << true << true;
        QTest::newRow("other visible") << false << false;
    }
    // With frmA hidden, closing frmB leaves nothing on the screen, so the run ends although frmA
    // is still loaded. With frmA visible it goes on.
    void closeRequestNeverLeavesTheGameInvisible()
    {
        QFETCH(bool, otherHidden);
        QFETCH(bool, ended);
        Probe& main = probe("frmA");
        main.show();
        if (otherHidden)
            main.hide();
        Probe& side = probe("frmB");
        side.show();
        testsupport::requestClose(side.window());
        QCOMPARE(side.unloaded, 1);
        QVERIFY(!side.isLoaded());
        settle();
        QCOMPARE(session->hasEnded(), ended);
        // Zero in both rows: frmA either stays open or is taken down by the end of the run, which
        // does not run Unload.
        QCOMPARE(main.unloaded, 0);
    }

    void endClosesEverythingWithoutUnload()
    {
        QSignalSpy endedSpy(session.get(), &ui::Session::ended);
        Probe& a = probe("frmA");
        Probe& b = probe("frmB");
        a.show();
        b.show();
        b.hide();
        QPointer<QWidget> wa = a.window();
        QPointer<QWidget> wb = b.window();
        // Unlike the end that follows a close, this one takes effect before the call returns, for
        // hidden windows too. Only the widgets' deletion waits for the event loop.
        session->end();
        QVERIFY(session->hasEnded());
        QCOMPARE(endedSpy.count(), 1);
        QCOMPARE(a.unloaded + b.unloaded, 0);
        QVERIFY(!a.isLoaded() && !b.isLoaded());
        settle();
        QVERIFY(wa.isNull() && wb.isNull());
        // Nothing runs any more.
        a.show();
        QVERIFY(!a.isLoaded());
        QCOMPARE(a.loaded, 1);
    }

    void endFromAHandlerWaitingInAMessageBox()
    {
        Probe& a = probe("frmA");
        a.show();
        bool returned = false;
        a.onUnloadDo = [&] {
            // The timer must be set before the message box, whose call blocks. It fires in the
            // box's own event loop, and no one answers the box here, so the call returns only if
            // end takes the box down.
            QTimer::singleShot(20, session.get(), [&] { session->end(); });
            session->messageBox("waiting", "Probe");
            returned = true;
        };
        testsupport::requestClose(a.window());
        QVERIFY(returned);
        QVERIFY(session->hasEnded());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void messageBoxIsPlainWithOkOnlyAndWaits()
    {
        probe("frmA").show();
        testsupport::BoxAnswerer answerer;
        bool returned = false;
        bool seenBeforeReturn = false;
        // Warning and RichText are values the box must not have, so the test cannot pass if the
        // timer's look at the box never took place.
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        QMessageBox::StandardButtons seenButtons;
        Qt::TextFormat seenFormat = Qt::RichText;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenBeforeReturn = !returned;
            seenIcon = box->icon();
            seenButtons = box->standardButtons();
            seenFormat = box->textFormat();
        });
        // The tags must come out as typed, and the carriage return and line feed as a single line
        // feed.
        session->messageBox("<b>one</b>\r\ntwo", "A title");
        returned = true;
        QVERIFY(seenBeforeReturn); // the caller waited while the box was up
        QCOMPARE(answerer.take(), (QList<Box>{Box{"A title", "<b>one</b>\ntwo"}}));
        QCOMPARE(seenIcon, QMessageBox::NoIcon);
        QCOMPARE(seenButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seenFormat, Qt::PlainText);
    }

    // A control that a window's build cannot find stops the program as the window is built,
    // with both names, in a process of its own.
    void missingControlFailsWhenTheWindowIsBuilt()
    {
        // The child's branch. Creating the form must still succeed, so "created" is printed;
        // showing it builds the window, and the program must stop before "shown".
        if (qEnvironmentVariableIsSet(childEnvironment)) {
            session->add(ui::WindowName("frmMisspelt"),
                         [] { return std::make_unique<Misspelt>(); });
            session->form("frmMisspelt");
            qInfo("created");
            session->show(ui::WindowName("frmMisspelt"));
            qInfo("shown");
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childEnvironment, "1");
        child.setProcessEnvironment(environment);
        // A function name as argument makes Qt Test run that function alone in the child.
        child.start(QCoreApplication::applicationFilePath(),
                    {"missingControlFailsWhenTheWindowIsBuilt"});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput()) +
                               QString::fromLocal8Bit(child.readAllStandardError());
        // A process killed by a signal counts as a crash and has no meaningful exit code, so
        // either way of stopping is accepted.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0,
                 qPrintable(output));
        QVERIFY2(output.contains("created"), qPrintable(output));
        QVERIFY2(output.contains("frmMisspelt has no control named cmdAtc"), qPrintable(output));
        QVERIFY2(!output.contains("shown"), qPrintable(output));
    }

    // A run ends with its status; on Wayland without the application's destruction, where Qt's
    // client can wait for ever, elsewhere after it.
    void endsWithItsStatus()
    {
        if (qEnvironmentVariableIsSet(childEnvironment)) {
            // Qt runs this routine when the application object is destroyed, so its line in the
            // output shows whether that took place. It is flushed at once so as not to stay in a
            // buffer if the process ends abruptly.
            qAddPostRoutine([] {
                std::puts("taken down");
                std::fflush(stdout);
            });
            session->show(ui::WindowName("frmA"));
            QVERIFY(QTest::qWaitForWindowExposed(session->form("frmA").window()));
            QFAIL("failing on purpose");
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childEnvironment, "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"endsWithItsStatus"});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QVERIFY2(output.contains("failing on purpose"), qPrintable(output));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // Qt Test's exit status is the number of failures, here the one QFAIL.
        QCOMPARE(child.exitCode(), 1);
        // The child inherits this process's environment, so the platform found here stands for the
        // child's.
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        QCOMPARE(output.contains("taken down"), !wayland);
    }

    // Layouts are in twips, 15 to a pixel, rounded to the nearest.
    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0") << 0 << 0;
        // The rounding turns between these two rows: 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53
        // and gives 1.
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("15") << 15 << 1;
        QTest::newRow("495") << 495 << 33;
        QTest::newRow("6240") << 6240 << 416;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(ui::px(twips), pixels);
        // Position and size are each rounded on their own. For 8 twips the left edge is 1 pixel,
        // and the width of 16 twips is also 1, not twice the rounded 8.
        QCOMPARE((ui::TwipRect{twips, 15, 2 * twips, 30}.toPixels()),
                 QRect(pixels, 1, ui::px(2 * twips), 2));
        QCOMPARE((ui::TwipSize{twips, 30}.toPixels()), QSize(pixels, 2));
    }

    void labelsShowPlainText()
    {
        Probe& a = probe("frmA");
        a.show();
        // The caption holds tags, which a QLabel left at its automatic format would show as bold
        // text.
        QCOMPARE(a.control<QLabel>("lblNote")->textFormat(), Qt::PlainText);
    }

    // A double-click is the window's own only on its free area.
    void doubleClickOnFreeAreaOnly_data()
    {
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<int>("dblClicks");
        // Points are in client pixels. The button covers x 10 to 70 and y 10 to 40, the label the
        // same x and y 50 to 70, so x 150 is clear of both.
        QTest::newRow("free area") << QPoint(150, 20) << 1;
        QTest::newRow("button") << QPoint(30, 15) << 0;
        QTest::newRow("label") << QPoint(30, 55) << 0;
    }
    void doubleClickOnFreeAreaOnly()
    {
        QFETCH(QPoint, where);
        QFETCH(int, dblClicks);
        Probe& a = probe("frmA");
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(a.window()));
        testsupport::doubleClick(a.window()->client(), where);
        QCOMPARE(a.dblClicks, dblClicks);
    }

    void windowIsFixedCentredAndFlagged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("minimize");
        QTest::newRow("with minimize") << "frmA" << true;
        QTest::newRow("without minimize") << "frmFixed" << false;
    }
    void windowIsFixedCentredAndFlagged()
    {
        QFETCH(QString, name);
        QFETCH(bool, minimize);
        Probe& form = static_cast<Probe&>(session->form(name));
        form.show();
        ui::Window* window = form.window();
        QCOMPARE(testsupport::frameOf(*window),
                 testsupport::fixedFrame(name, "Probe", QSize(200, 100), minimize));
        QVERIFY(testsupport::waitUntilCentred(window));
    }

    // The first window opens on the screen under the pointer, as window managers place a
    // program's first window; one shown from it opens on its screen, wherever the pointer is then.
    void windowOpensOnTheScreenItComesFrom_data()
    {
        QTest::addColumn<int>("pointer"); // the screen under the pointer as frmA opens
        // -1 leaves frmA where it opened.
        QTest::addColumn<int>("movedTo"); // the screen frmA is moved to before it shows frmB
        QTest::newRow("first screen") << 0 << -1;
        QTest::newRow("second screen") << 1 << -1;
        QTest::newRow("moved to the second") << 0 << 1;
        QTest::newRow("moved to the first") << 1 << 0;
    }
    void windowOpensOnTheScreenItComesFrom()
    {
        QFETCH(int, pointer);
        QFETCH(int, movedTo);
        const QList<QScreen*> screens = QGuiApplication::screens();
        // The higher of the two numbers is the last screen the row needs. On a single screen the
        // first row still runs, since 0 is below 1.
        if (std::max(pointer, movedTo) >= screens.size())
            QSKIP("one screen");
        if (!ui::programPlacesWindows())
            QSKIP("the compositor places windows");
        // Must come before the first show, which reads the pointer's position to choose the
        // screen.
        QCursor::setPos(screens[pointer]->geometry().center());
        Probe& a = probe("frmA");
        a.actShows = ui::WindowName("frmB");
        a.show();
        QVERIFY(testsupport::waitUntilCentred(a.window(), screens[pointer]));
        QScreen* from = screens[pointer];
        if (movedTo >= 0) {
            from = screens[movedTo];
            a.window()->move(from->availableGeometry().topLeft() + QPoint(40, 40));
            testsupport::waitUntil([&] { return a.window()->screen() == from; });
            QCOMPARE(a.window()->screen(), from);
        }
        // Of two screens, the unmoved rows put the pointer on the one frmA is not on, so a window
        // that followed the pointer would fail. In the moved rows it is the screen frmA first
        // opened on that would be wrong.
        QCursor::setPos(screens[(pointer + 1) % screens.size()]->geometry().center());
        QTest::mouseClick(a.control<QPushButton>("cmdAct"), Qt::LeftButton);
        QVERIFY(a.actFinished);
        QVERIFY(testsupport::waitUntilCentred(probe("frmB").window(), from));
    }

    // A window larger than the screen's available area keeps its title bar on the screen: its
    // frame's top-left corner is the area's, and the rest hangs off right and bottom.
    void windowLargerThanScreen()
    {
        Probe& form = probe("frmHuge");
        form.show();
        ui::Window* window = form.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (!ui::programPlacesWindows())
            QSKIP("the compositor places windows");
        const QRect available = window->screen()->availableGeometry();
        // Makes sure the case is really met: on a screen larger than 1500 x 1200 the test would
        // prove nothing.
        QVERIFY(window->width() > available.width() && window->height() > available.height());
        // A window manager adds the frame some time after the window appears, and until then both
        // rectangles are equal. Comparing earlier would measure a window without its title bar.
        if (ui::windowManagerRuns())
            QVERIFY(QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }));
        testsupport::waitUntil(
            [&] { return window->frameGeometry().topLeft() == available.topLeft(); });
        QCOMPARE(window->frameGeometry().topLeft(), available.topLeft());
    }

    // A window shown again where its title bar would be off the screen, as after the screen
    // shrank or moved, is placed on the screen again; one still on it stays where it was.
    void windowShownAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("offset"); // from the available area's top-left, while hidden
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("screen"); // where it is moved to; -1: the one it opened on
        // Each offset is added to the top-left corner of the available area, so negative ones lie
        // off its left or top edge.
        QTest::newRow("small, off right and bottom") << "frmA" << QPoint(5000, 5000) << true << -1;
        QTest::newRow("small, off left and top") << "frmA" << QPoint(-3000, -3000) << true << -1;
        QTest::newRow("small, still on the screen") << "frmA" << QPoint(8, 8) << false << -1;
        QTest::newRow("small, on another screen") << "frmA" << QPoint(8, 8) << false << 1;
        // Only the top is off here: at -400 the title bar would be out of reach although much of
        // the window is still on the screen.
        QTest::newRow("larger than the screen, off the top")
            << "frmHuge" << QPoint(0, -400) << true << -1;
    }
    void windowShownAgain()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, offset);
        QFETCH(bool, placed);
        QFETCH(int, screen);
        const QList<QScreen*> screens = QGuiApplication::screens();
        // Rows with -1 are not skipped, as the size is a signed number and -1 stays below it.
        if (screen >= screens.size())
            QSKIP("one screen");
        // Opens the window on the first screen, so that the row naming screen 1 really moves it to
        // another one.
        QCursor::setPos(screens.front()->geometry().center());
        auto& form = static_cast<Probe&>(session->form(name));
        form.show();
        ui::Window* window = form.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (!ui::programPlacesWindows())
            QSKIP("the compositor places windows");
        if (ui::windowManagerRuns())
            QVERIFY(QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }));
        const QRect available =
            (screen >= 0 ? screens[screen] : window->screen())->availableGeometry();
        form.hide();
        // The move must find the window hidden, because what is tested is the position it has when
        // it is shown again.
        QVERIFY(QTest::qWaitFor([&] { return !window->isVisible(); }));
        window->move(available.topLeft() + offset); // the frame's position, for a hidden window
        // Read back after the move, not computed, so that the comparison below uses the position
        // the window really took.
        const QPoint moved = window->frameGeometry().topLeft();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (placed) {
            testsupport::waitUntil(
                [&] { return available.contains(window->frameGeometry().topLeft()); });
            QVERIFY2(available.contains(window->frameGeometry().topLeft()),
                     qPrintable(QStringLiteral("at %1,%2")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())));
            // Centred again, frame and all, as at its first show.
            QVERIFY2(testsupport::waitUntilCentred(window),
                     qPrintable(QStringLiteral("at %1,%2")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())));
        } else {
            // The frame may reach its place only some time after the show. The wait gives it that
            // time, and the comparison then reports both positions if it never gets there.
            testsupport::waitUntil([&] { return window->frameGeometry().topLeft() == moved; });
            QCOMPARE(window->frameGeometry().topLeft(), moved);
        }
    }
};

TALLIX_TEST_MAIN(TestForms)
#include "tst_forms.moc"
