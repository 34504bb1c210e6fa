// SPDX-License-Identifier: MIT
// Starts as the game starts, then shows one side window for the first time in the process:
//   firstshow WINDOW
// bench/startup counts the instructions of showFirstTime() alone under callgrind
// (--toggle-collect), from the show to the window's first paint.
#include "match/frmtallix.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Notes when any widget of the named window is painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QString window) : window_(std::move(window))
    {
        QApplication::instance()->installEventFilter(this);
    }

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

// The pass that paints the window paints every dirty widget in it and flushes it.
[[gnu::noinline]] bool showFirstTime(ui::Session& session, const QString& name)
{
    PaintWatch watch(name);
    session.form(name).show();
    return watch.wait();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: firstshow WINDOW\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    ui::prepareApplication({"org.orvane.tallix", "tallix", "skull-crossbones"});
    ui::Session session;
    match::registerForms(session);
    windows::registerForms(session);
    {
        PaintWatch watch(QStringLiteral("frmTallix"));
        session.show(QStringLiteral("frmTallix"));
        if (!watch.wait())
            return 1;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    if (!session.names().contains(name)) {
        std::fprintf(stderr, "firstshow: no window %s\n", argv[1]);
        return 2;
    }
    return showFirstTime(session, name) ? 0 : 1;
}
