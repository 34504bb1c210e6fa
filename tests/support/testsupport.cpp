// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

BoxAnswerer::BoxAnswerer()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
}

void BoxAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // A box is answered once it is on the screen: under a window manager it takes its final
    // size only when it is mapped. A compositor that never exposes it (Qt 6.4's Wayland client
    // now and then misses a frame) must not hang the test, so after a while it is answered anyway.
    if (!box->windowHandle() || !box->windowHandle()->isExposed()) {
        if (waiting_ != box) {
            waiting_ = box;
            waitingFor_.start();
        }
        if (waitingFor_.elapsed() < 3000)
            return;
    }
    waiting_.clear();
    boxes_.append({box->windowTitle(), box->text()});
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

QList<Box> BoxAnswerer::take()
{
    return std::exchange(boxes_, {});
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

QWidget* target(QWidget* area, QPoint pos, QPoint& local)
{
    QWidget* widget = area->childAt(pos);
    if (!widget)
        widget = area;
    local = widget->mapFrom(area, pos);
    return widget;
}

} // namespace

void click(QWidget* area, QPoint pos)
{
    QPoint local;
    QWidget* widget = target(area, pos, local);
    QTest::mouseClick(widget, Qt::LeftButton, {}, local);
}

void doubleClick(QWidget* area, QPoint pos)
{
    QPoint local;
    QWidget* widget = target(area, pos, local);
    QTest::mousePress(widget, Qt::LeftButton, {}, local);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, local);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, local);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, local);
}

bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void requestClose(QWidget* window)
{
    QCloseEvent event;
    event.setAccepted(true);
    QApplication::sendEvent(window, &event);
}

QStringList visibleForms(const ui::Session& session)
{
    QStringList visible;
    for (const QString& name : session.names()) {
        if (const ui::Form* form = session.find(name); form && form->isVisible())
            visible.append(name);
    }
    return visible;
}

} // namespace testsupport

char* QTest::toString(const testsupport::Box& box)
{
    return QTest::toString(QStringLiteral("[%1] %2").arg(box.title, box.text));
}
