// SPDX-License-Identifier: MIT
// What a desktop user relies on beyond the game itself: window frames, the keyboard, icons at any
// scale, and legible colours in light and dark palettes.
#include "support/game.h"
#include "support/golden.h"
#include "support/platform.h"
#include "support/routes.h"
#include "ui/controls.h"
#include "ui/desktop/placement.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QtMath>

#include <memory>

using testsupport::Game;
using testsupport::settle;

namespace {

// Follows the WCAG formula for relative luminance: each sRGB channel is made linear and weighted,
// green most, giving 0 for black and 1 for white. Alpha plays no part in the result.
double luminance(const QColor& colour)
{
    // Very dark values lie on the straight part of the sRGB curve, the rest on the power part. A
    // channel of 230 is 230 / 255 = 0.902 and comes out near 0.791.
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Gives the WCAG contrast ratio, from 1 for equal colours up to 21 for black against white.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger luminance as numerator makes the order of the arguments irrelevant, and
    // the 0.05 keeps the divisor above zero when the darker colour is black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as desktops give one: its shades (light, dark, shadow, ...) made from its button
// and window colours.
QPalette darkPalette()
{
    QPalette dark(QColor(60, 60, 64), QColor(45, 45, 48));
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return dark;
}

// Rows for a check made in the light palette and again in the dark one.
void paletteRows()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The application's palette, light as it is or dark, until the guard returned goes.
[[nodiscard]] auto usePalette(bool dark)
{
    auto restore =
        qScopeGuard([saved = QApplication::palette()] { QApplication::setPalette(saved); });
    if (dark)
        QApplication::setPalette(darkPalette());
    return restore;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    // First, before any other test reads an image: starting the game, drawing its main window
    // and every size of its icon loads none of the image-format plugins (QImageReader loads them
    // all to ask whether one claims a file of a format it was not told).
    void startsWithoutImageFormatPlugins()
    {
        const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QLatin1String("/imageformats"));
        if (plugins.entryList(QDir::Files).isEmpty())
            QSKIP("no image-format plugin is installed");
        Game game;
        QWidget* window = game.form(testsupport::tallixName()).window();
        QVERIFY(!window->grab().isNull());
        for (const QSize& size : window->windowIcon().availableSizes())
            QVERIFY(!window->windowIcon().pixmap(size).isNull());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        for (const QByteArray& line : maps.readAll().split('\n'))
            QVERIFY2(!line.contains("/imageformats/"), line.constData());
    }

    // A menu bar's overflow arrow, read when first drawn, is the style's own at every size and
    // ratio.
    void overflowArrowIsTheStylesOwn_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("ratio");
        for (const int size : {16, 32})
            for (const double ratio : {1.0, 1.5, 2.0})
                QTest::addRow("%d px at %g", size, ratio) << size << ratio;
    }
    void overflowArrowIsTheStylesOwn()
    {
        QFETCH(int, size);
        QFETCH(double, ratio);
        Game game;
        const auto* bar = game.form(testsupport::tallixName()).window()->findChild<QMenuBar*>();
        QVERIFY(bar);
        const auto* arrow = bar->findChild<QToolButton*>();
        QVERIFY(arrow);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon own = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const QImage drawn = arrow->icon().pixmap(QSize(size, size), ratio).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn, own.pixmap(QSize(size, size), ratio).toImage());
        QCOMPARE(arrow->icon().actualSize(QSize(size, size)), own.actualSize(QSize(size, size)));
    }

    // Each window as the player first reaches it: its caption and client area, a fixed border,
    // its boxes and icon, and centred on the screen.
    void windowFrames_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<testsupport::Frame>("frame");
        for (const golden::Window& w : golden::windows()) {
            // The expected frame travels as test data, so the test body compares whole Frame
            // values in one step. The client size is converted to pixels here because the golden
            // table holds it in layout units.
            QTest::addRow("%s", w.name)
                << w.name
                << testsupport::fixedFrame(w.name, w.caption, w.client.toPixels(), w.minimize);
        }
    }
    void windowFrames()
    {
        QFETCH(QString, form);
        Game game;
        QVERIFY(testsupport::reach(game, form));
        ui::Window* window = game.form(form).window();
        // A form that is not loaded has no window, so the pointer is checked before frameOf
        // dereferences it.
        QVERIFY(window && window->isVisible());
        QTEST(testsupport::frameOf(*window), "frame");
        QVERIFY(testsupport::waitUntilCentred(window));
    }

    // The game opens where the player started it, on the screen under the pointer, and every
    // window the player reaches from there opens on that screen, wherever the pointer is then.
    void windowsOpenOnTheScreenOfTheGame_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("screen");
        for (const golden::Window& w : golden::windows()) {
            for (int screen : {0, 1})
                QTest::addRow("%s, screen %d", w.name, screen)
                    << QString::fromLatin1(w.name) << screen;
        }
    }
    void windowsOpenOnTheScreenOfTheGame()
    {
        QFETCH(QString, form);
        QFETCH(int, screen);
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screen >= screens.size())
            QSKIP("one screen");
        if (!ui::programPlacesWindows())
            QSKIP("the compositor places windows");
        QCursor::setPos(screens[screen]->geometry().center());
        Game game;
        QVERIFY(testsupport::waitUntilCentred(game.main().window(), screens[screen]));
        QCursor::setPos(screens[(screen + 1) % screens.size()]->geometry().center());
        QVERIFY(testsupport::reach(game, form));
        ui::Window* window = game.form(form).window();
        QVERIFY(window && window->isVisible());
        QVERIFY(testsupport::waitUntilCentred(window, screens[screen]));
    }

    void menusOpenByAccessKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        for (const golden::Menu& menu : golden::menus()) {
            const QString caption = menu.caption;
            // The access key is the character after the ampersand: "&File" would give F, code 70,
            // which is also Qt::Key_F. Without an ampersand indexOf returns -1, and the first
            // character is taken.
            const QChar letter = caption.at(caption.indexOf('&') + 1).toUpper();
            // Qt's letter keys are their capitals' codes.
            QTest::addRow("Alt+%c", letter.toLatin1()) << int(letter.unicode()) << menu.name;
        }
    }
    void menusOpenByAccessKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        Game game;
        QWidget* window = game.main().window();
        // Qt matches a menu's access key in the active window, so activation has to come before
        // the key press.
        ACTIVATE_OR_SKIP(window);
        QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
        auto* popup = window->findChild<QMenu*>(menu);
        QVERIFY(QTest::qWaitFor([&] { return popup->isVisible(); }));
        // Escape goes to the popup itself, and the wait that follows lets it close before the game
        // is torn down.
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !popup->isVisible(); }));
    }

    void rulesByKeyboard()
    {
        Game game;
        QWidget* window = game.main().window();
        ACTIVATE_OR_SKIP(window);
        QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
        auto* about = window->findChild<QMenu*>("mnuAbout");
        QVERIFY(QTest::qWaitFor([&] { return about->isVisible(); }));
        // Inside an open menu a letter works without Alt, so this key must wait until the menu is
        // seen to be visible.
        QTest::keyClick(about, Qt::Key_G);
        settle();
        QVERIFY(game.form("frmRules").isVisible());
    }

    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        // Qt has separate codes for the main Return key and the keypad's Enter, hence a row for
        // both besides the space bar.
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(int, key);
        Game game;
        QWidget* window = game.main().window();
        ACTIVATE_OR_SKIP(window);
        QWidget* cmd2 = game.control<QWidget>("frmTallix", "cmd2");
        cmd2->setFocus();
        QTest::keyClick(cmd2, Qt::Key(key));
        settle();
        // The press is judged by its effect on the game's label, so a button that merely looked
        // pressed would fail.
        QCOMPARE(game.text("lblYou"), QString("2"));
    }

    // A focused button is framed as focused from the window's first show, before any key has
    // moved the focus: Space presses it.
    void focusIsShownFromTheStart_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        for (const golden::Window& w : golden::windows())
            QTest::newRow(w.name) << QString(w.name)
                                  << QString(golden::first(w, golden::Kind::Button).name);
    }
    void focusIsShownFromTheStart()
    {
        QFETCH(QString, form);
        QFETCH(QString, button);
        Game game;
        QVERIFY(testsupport::reach(game, form));
        QWidget* window = game.form(form).window();
        ACTIVATE_OR_SKIP(window);
        auto* focused = game.control<QPushButton>(form, qPrintable(button));
        // As the window gives its first control the focus, not as a key would.
        focused->setFocus(Qt::OtherFocusReason);
        QVERIFY(focused->hasFocus());
        const QImage framed = focused->grab().toImage();
        focused->clearFocus();
        QVERIFY(!focused->hasFocus());
        QVERIFY(focused->grab().toImage() != framed);
    }

    // An icon is crisp: its pixmap has at least the device pixels it is drawn at, whichever
    // rendering the toolkit picks, also when asked at ratios going up and down again, as when a
    // window moves between screens.
    void iconsAreCrisp_data()
    {
        QTest::addColumn<QString>("form");
        for (const QString& name : testsupport::formNames())
            QTest::newRow(name.toLatin1().constData()) << name;
    }
    void iconsAreCrisp()
    {
        QFETCH(QString, form);
        Game game;
        game.openEveryWindow();
        const QIcon icon = game.form(form).window()->windowIcon();
        for (int size : {16, 32, 48, 64}) {
            for (double ratio : {1.0, 1.5, 2.0, 1.5, 1.0}) {
                const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
                const int pixels = qRound(size * ratio);
                const QString where = QStringLiteral("%1 px at %2: %3 x %4")
                                          .arg(size)
                                          .arg(ratio)
                                          .arg(pixmap.width())
                                          .arg(pixmap.height());
                QVERIFY2(pixmap.width() >= pixels && pixmap.height() >= pixels, qPrintable(where));
                const QImage image = pixmap.toImage();
                QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 0);
                if (form != "frmRules") // the rules sheet lies on a yellow ground
                    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            }
        }
    }

    // Each size of the main window's icon is its drawing as the build renders it for the desktop:
    // the PNGs installed with the game.
    void iconsAreTheirDrawings_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 24, 32, 48, 64, 128})
            QTest::addRow("%d px", size) << size;
    }
    void iconsAreTheirDrawings()
    {
        QFETCH(int, size);
        Game game;
        const QIcon icon = game.form(testsupport::tallixName()).window()->windowIcon();
        const QImage installed(
            QStringLiteral(TALLIX_APP_ICONS "/%1x%1/" TALLIX_APP_ID ".png").arg(size));
        QVERIFY(!installed.isNull());
        // Compared as a pixmap holds them, with the colours multiplied by their opacity.
        QCOMPARE(icon.pixmap(QSize(size, size), 1.0)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // Every caption of every window fits inside its box, at whatever scale and DPI the suite
    // runs under.
    void everyCaptionFits_data()
    {
        QTest::addColumn<QString>("form");
        for (const QString& name : testsupport::formNames())
            QTest::newRow(name.toLatin1().constData()) << name;
    }
    void everyCaptionFits()
    {
        QFETCH(QString, form);
        Game game;
        game.openEveryWindow();
        QWidget* client = game.form(form).window()->client();
        int checked = 0;
        for (QWidget* widget : client->findChildren<QWidget*>()) {
            QString text;
            QRect room;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
                // The contents rectangle leaves out the label's frame and margins, so this is the
                // room the text really has.
                room = label->contentsRect();
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                text = button->text();
                // Two pixels go from each side: a button 60 wide leaves 56 for its caption.
                room = button->rect().adjusted(2, 2, -2, -2); // the button's own border
            } else {
                continue;
            }
            ++checked;
            const QFontMetrics metrics(widget->font());
            QVERIFY2(metrics.horizontalAdvance(text) <= room.width(),
                     qPrintable(widget->objectName()));
            // The height is that of the inked glyphs, not the line height, which would also demand
            // room for ascenders and descenders the caption may not have.
            QVERIFY2(metrics.tightBoundingRect(text).height() <= room.height(),
                     qPrintable(widget->objectName()));
        }
        // Without this count a window whose labels and buttons were not found would pass with
        // nothing measured.
        QVERIFY(checked > 0);
    }

    // A sunken border shows as one: its top edge darker than the window, and the darkest line of
    // that edge in contrast with the lightest line of its bottom edge.
    void sunkenBordersShow_data() { paletteRows(); }
    void sunkenBordersShow()
    {
        QFETCH(bool, dark);
        const auto restore = usePalette(dark);
        Game game;
        QVERIFY(QTest::qWaitForWindowExposed(game.main().window()));
        for (const char* name : {"lblDisplay", "lblMe", "lblYou"}) {
            auto* label = game.control<QLabel>("frmTallix", name);
            const QImage image = label->grab().toImage();
            // Two pixels of each edge, along the middle half of the top and of the bottom.
            const int band = qCeil(2 * image.devicePixelRatio());
            QColor darkest = Qt::white;
            QColor lightest = Qt::black;
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
                for (int y = 0; y < band; ++y) {
                    const QColor top = image.pixelColor(x, y);
                    const QColor bottom = image.pixelColor(x, image.height() - 1 - y);
                    if (luminance(top) < luminance(darkest))
                        darkest = top;
                    if (luminance(bottom) > luminance(lightest))
                        lightest = bottom;
                }
            }
            const QColor window = label->palette().color(QPalette::Window);
            QVERIFY2(luminance(darkest) < luminance(window), name);
            QVERIFY2(contrast(darkest, lightest) >= 3.0,
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(name, darkest.name(), lightest.name())));
        }
    }

    // The bordered, coloured labels stay legible in light and dark palettes.
    void coloursStayLegible_data() { paletteRows(); }
    void coloursStayLegible()
    {
        QFETCH(bool, dark);
        const auto restore = usePalette(dark);
        Game game;
        game.openEveryWindow();
        for (const char* name : {"lblNumberLeft", "Label1", "Label2"}) {
            QWidget* label = game.control<QWidget>("frmTallix", name);
            const QPalette& palette = label->palette();
            QVERIFY2(contrast(palette.color(label->backgroundRole()),
                              palette.color(label->foregroundRole())) >= 4.5,
                     name);
        }
        for (const QString& form : {QString("frmRules"), QString("frmFragment4")}) {
            auto* box = game.form(form).window()->findChild<ui::TextBox*>();
            const QPalette& palette = box->palette();
            QVERIFY(contrast(palette.color(box->viewport()->backgroundRole()),
                             palette.color(QPalette::Text)) >= 4.5);
        }
    }
};

TALLIX_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
