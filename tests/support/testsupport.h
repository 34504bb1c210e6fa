// SPDX-License-Identifier: MIT
#pragma once

#include "ui/application.h"
#include "ui/forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

// QTEST_MAIN, with the application closed as the game closes it.
#define TALLIX_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        auto application = std::make_unique<QApplication>(argc, argv);                             \
        application->setAttribute(Qt::AA_Use96Dpi, true);                                          \
        int status = 0;                                                                            \
        {                                                                                          \
            TestObject test;                                                                       \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            status = QTest::qExec(&test, argc, argv);                                              \
        }                                                                                          \
        return ui::closeApplication(std::move(application), status);                               \
    }

class QMessageBox;
class QScreen;
class QWidget;

namespace testsupport {

struct Box
{
    QString title;
    QString text;
    // A reader is told the text as text it cannot focus; Orca 51 passes over focusable text.
    bool textReadAsText = true;
    bool operator==(const Box&) const = default;
};

// For QCOMPARE, which finds it by the type's namespace.
char* toString(const Box& box);

// Answers every modal message box as a player would, by pressing its OK button, and keeps what
// each one said. Armed before the event that may bring one up, it never lets a test hang.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer();
    QList<Box> take();

private:
    void poll();
    QTimer timer_;
    QList<Box> boxes_;
    QPointer<QMessageBox> waiting_; // shown, not yet on the screen
    QElapsedTimer waitingFor_;
};

// Lets posted events run: the session's end check and the deletion of closed windows.
void settle();

// Lets events run until `done` holds or the usual five seconds pass, for a QCOMPARE after it to
// report the values either way. (Qt 6.8's QTRY_ macros narrow a duration inside themselves.)
template <typename Predicate> void waitUntil(Predicate done)
{
    static_cast<void>(QTest::qWaitFor(done));
}

// A person's click and double-click, delivered to whatever widget lies under `pos` of `area`.
void click(QWidget* area, QPoint pos);
void doubleClick(QWidget* area, QPoint pos);

// Makes a window the active one, as a click on it would; false if it never became active.
bool activate(QWidget* window);

// Asks a window to close, as its close box does.
void requestClose(QWidget* window);

// A window's frame as the desktop shows it.
struct Frame
{
    QString name; // the window's object name
    QString caption;
    QSize client;
    bool minimize = false; // a minimize box
    bool maximize = false; // a maximize box
    bool close = false;    // a close box
    bool fixed = false;    // a size that cannot change
    bool icon = false;     // an icon that renders at each of iconSizes
    QList<int> iconSizes;  // the sides, in pixels, the window system is given the icon at
    bool operator==(const Frame&) const = default;
};

Frame frameOf(const ui::Window& window);

// The frame every window of the services has: a fixed border with a close box and an icon, and
// no maximize box; a minimize box where its layout asks for one.
Frame fixedFrame(const QString& name, const QString& caption, QSize client, bool minimize);

// For QCOMPARE, which finds it by the type's namespace.
char* toString(const Frame& frame);

// Waits until the window is where a window is put when it is created: centred on the screen's
// available area, with the frame a window manager adds once it is mapped, or along the area's
// top or left edge where it is larger than the area. True at once where the compositor places
// windows; false if the window never got there. On `screen` if one is named, else on the screen
// the window is on.
bool waitUntilCentred(QWidget* window, const QScreen* screen = nullptr);

// The session's forms that are visible, in the order it lists them.
QStringList visibleForms(const ui::Session& session);

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Frame)
