// SPDX-License-Identifier: MIT
#pragma once

#include "ui/forms.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

class QMessageBox;
class QWidget;

namespace testsupport {

struct Box
{
    QString title;
    QString text;
    bool operator==(const Box&) const = default;
};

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

// The session's forms that are visible, in the order it lists them.
QStringList visibleForms(const ui::Session& session);

} // namespace testsupport

namespace QTest {
char* toString(const testsupport::Box& box);
}
