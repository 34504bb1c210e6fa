// SPDX-License-Identifier: MIT
// Every message box belongs to the window whose event raised it, shows its whole title, and
// leaves the keyboard with a window of the game that is still shown.
#include "icons/renderings.h"
#include "support/game.h"
#include "support/golden.h"
#include "support/routes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

using testsupport::Game;
using testsupport::settle;
using testsupport::waitUntil;

namespace {

// What a box was when it went away: it is still whole then, with its owner and its size.
struct Seen
{
    QString title;
    QString owner;          // its parent widget's name
    QString transientOwner; // the window it is transient for, as the platform is told
    int width = 0;
    int narrowest = 0; // while it was shown
    bool modal = false;
};

class BoxWatcher : public QObject
{
public:
    BoxWatcher() { qApp->installEventFilter(this); }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }
    QList<Seen> seen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box && event->type() == QEvent::Resize && box->isVisible()) {
            const int width = static_cast<QResizeEvent*>(event)->size().width();
            narrowest_[box] = std::min(narrowest_.value(box, width), width);
        }
        if (box && event->type() == QEvent::Hide) {
            Seen s{box->windowTitle(), {}, {}, box->width(), narrowest_.take(box), box->isModal()};
            if (s.narrowest == 0)
                s.narrowest = s.width;
            if (QWidget* parent = box->parentWidget())
                s.owner = parent->objectName();
            const QWindow* transient =
                box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (transient && top->windowHandle() == transient)
                    s.transientOwner = top->objectName();
            }
            seen.append(s);
        }
        return false;
    }

private:
    QHash<const QObject*, int> narrowest_;
};

// Qt's own Wayland decoration draws the title centred in a 14-pixel sans face and keeps 76
// pixels clear of each edge for its icon and buttons.
int decorationNeeds(const QString& title)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * 76;
}

void showWindow(Game& game, const QString& name)
{
    game.form(name).show();
    QVERIFY(QTest::qWaitForWindowExposed(game.form(name).window()));
}

// What raises the box.
enum class Cause { ComputerWins, PlayerWins, RangeFailure, Closing };

// A window with nothing in it, for what the services do apart from the game.
class Plain : public ui::Form
{
public:
    explicit Plain(const char* name)
        : Form(ui::WindowName(name), {"Owner", {3000, 1500}, true, "moon"})
    {}

protected:
    void build(ui::Window&) override {}
};

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

private slots:
    void everyBoxBelongsToItsWindowAndShowsItsTitle_data()
    {
        QTest::addColumn<Cause>("cause");
        QTest::addColumn<QString>("closed"); // the window closed, for a closing message
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("owner");
        QTest::newRow("computer wins") << Cause::ComputerWins << QString() << "GameOver"
                                       << "frmTallix";
        QTest::newRow("player wins") << Cause::PlayerWins << QString() << "You are a genius!"
                                     << "frmTallix";
        QTest::newRow("range failure") << Cause::RangeFailure << QString() << "Tallix with Orvane!"
                                       << "frmTallix";
        int closing = 0;
        for (const golden::Window& window : golden::windows()) {
            if (window.closing.title) {
                QTest::addRow("closing %d", ++closing)
                    << Cause::Closing << window.name << window.closing.title << window.name;
            }
        }
    }
    void everyBoxBelongsToItsWindowAndShowsItsTitle()
    {
        QFETCH(Cause, cause);
        QFETCH(QString, closed);
        Game game;
        QVERIFY(QTest::qWaitForWindowExposed(game.main().window()));
        BoxWatcher watcher;
        match::Match& state = game.state();
        switch (cause) {
        case Cause::ComputerWins:
            game.playToVerdict();
            break;
        case Cause::PlayerWins:
            state.SticksLeft = 1;
            state.YourTotal = 13;
            state.MyTotal = 11;
            game.take(1);
            break;
        case Cause::RangeFailure:
            state.YourTotal = 254;
            game.take(4);
            break;
        case Cause::Closing:
            showWindow(game, closed);
            testsupport::requestClose(game.form(closed).window());
            settle();
            break;
        }
        QFETCH(QString, title);
        QFETCH(QString, owner);
        QCOMPARE(watcher.seen.size(), 1);
        const Seen& box = watcher.seen.front();
        QCOMPARE(box.title, title);
        QCOMPARE(box.owner, owner);
        QCOMPARE(box.transientOwner, owner);
        QVERIFY(box.modal);
        QVERIFY2(box.width >= decorationNeeds(title),
                 qPrintable(QStringLiteral("%1 px wide, its title needs %2")
                                .arg(box.width)
                                .arg(decorationNeeds(title))));
        // Never narrower while shown either: a window manager may keep a width it saw once.
        QVERIFY2(box.narrowest >= decorationNeeds(title),
                 qPrintable(QStringLiteral("%1 px wide at one time, its title needs %2")
                                .arg(box.narrowest)
                                .arg(decorationNeeds(title))));
    }

    // Widening for the title keeps a box's text where it was: the box grows to the right.
    void aWideTitleLeavesTheTextAsItWas()
    {
        Game game;
        QString before;
        QString after;
        QRect textBefore;
        QRect textAfter;
        for (auto [title, geometry] :
             {std::pair{QStringLiteral("A"), &textBefore},
              std::pair{QStringLiteral("Mystery of the missing fragments"), &textAfter}}) {
            QTimer::singleShot(0, &game.session(), [where = geometry] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                *where = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->geometry();
            });
            game.main().messageBox(QStringLiteral("There are five fragments altogether\r\n"
                                                  "See if you can find them!"),
                                   title);
            game.boxes.take();
        }
        QCOMPARE(textAfter.topLeft(), textBefore.topLeft());
        // On a small screen the narrow box wraps its text, which the wider one may not need.
        QVERIFY(textAfter.height() <= textBefore.height());
    }

    void aBoxOfAHiddenWindowHasNoOwner()
    {
        ui::Session session;
        session.add(ui::WindowName("frmOwner"), [] { return std::make_unique<Plain>("frmOwner"); });
        ui::Form& owner = session.form("frmOwner");
        owner.show();
        owner.hide();
        BoxWatcher watcher;
        testsupport::BoxAnswerer answerer;
        owner.messageBox("text", "title");
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.front().owner, QString());
    }

    // The box stays up until answered, and is not taken away with its window.
    void aBoxOutlivesItsWindowGoing_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("hidden") << false;
        QTest::newRow("closed") << true;
    }
    void aBoxOutlivesItsWindowGoing()
    {
        QFETCH(bool, close);
        ui::Session session;
        session.add(ui::WindowName("frmOwner"), [] { return std::make_unique<Plain>("frmOwner"); });
        session.add(ui::WindowName("frmOther"), [] { return std::make_unique<Plain>("frmOther"); });
        session.form("frmOther").show();
        ui::Form& owner = session.form("frmOwner");
        owner.show();
        bool upAfterwards = false;
        std::unique_ptr<testsupport::BoxAnswerer> answerer;
        QTimer::singleShot(0, &session, [&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            QVERIFY(box && box->parentWidget() == owner.window());
            if (close)
                owner.close();
            else
                owner.hide();
            settle();
            upAfterwards = box && box == QApplication::activeModalWidget() && box->isVisible();
            answerer = std::make_unique<testsupport::BoxAnswerer>();
        });
        owner.messageBox("text", "title");
        QVERIFY(upAfterwards);
        QCOMPARE(answerer->take().size(), 1);
        QCOMPARE(owner.isLoaded(), !close);
        settle();
    }

    void endWhileAnOwnedBoxIsUpEndsAtOnce()
    {
        ui::Session session;
        session.add(ui::WindowName("frmOwner"), [] { return std::make_unique<Plain>("frmOwner"); });
        ui::Form& owner = session.form("frmOwner");
        owner.show();
        QTimer::singleShot(0, &session, [&] {
            QVERIFY(QApplication::activeModalWidget());
            session.end();
        });
        owner.messageBox("text", "title");
        QVERIFY(session.hasEnded());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!owner.isLoaded());
        settle(); // the window and the box each go once
    }

    // After OK the keyboard goes to a window still shown: the owner, or the window the
    // handler left on top.
    void focusAfterABox_data()
    {
        // 0: the verdict; 1: fragment 1's closing message; 2: a box of the main window after YES
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("active");
        QTest::newRow("verdict") << 0 << "frmPlayAgain";
        QTest::newRow("fragment 1 closed") << 1 << "frmPlayAgain";
        QTest::newRow("owner stays") << 2 << "frmTallix";
    }
    void focusAfterABox()
    {
        QFETCH(int, route);
        Game game;
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("the compositor decides which window is active");
        game.playToVerdict();
        game.boxes.take();
        settle();
        if (route == 1) {
            QVERIFY(follow(game, testsupport::Route::No));
            QVERIFY(testsupport::activate(game.form("frmFragment1").window()));
            testsupport::requestClose(game.form("frmFragment1").window());
        } else if (route == 2) {
            QVERIFY(follow(game, testsupport::Route::Yes));
            QVERIFY(testsupport::activate(game.main().window()));
            game.main().messageBox("text", "title");
        }
        settle();
        QFETCH(QString, active);
        const auto activeName = [] {
            const QWidget* window = QApplication::activeWindow();
            return window ? window->objectName() : QString();
        };
        waitUntil([&] { return activeName() == active; });
        QCOMPARE(activeName(), active);
    }
};

TALLIX_TEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
