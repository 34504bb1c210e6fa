// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include <utility>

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
        while (!painted_ && timeout.elapsed() < 10000)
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
