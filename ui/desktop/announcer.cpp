// SPDX-License-Identifier: MIT
#include "ui/desktop/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

namespace ui {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Invisible to the eye; a screen reader speaks its name each time it reports being shown. Qt 6.4
// has no announcement event.
class Notice : public QWidget
{
public:
    explicit Notice(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ui_notice"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide(); // and so never shown again with the window, repeating an old sentence
    }
};
#endif

// How long a sentence waits for its window to be activated, where a window manager or
// compositor never activates it.
std::chrono::milliseconds presentationWait{1000};

// Speaks for one window. A sentence waits until the window has been presented since it was last
// shown (a reader presents a window, and its focus, as it is activated, and would talk over or
// cut off what came before), and is dropped if the window hides first.
class Announcer : public QObject
{
public:
    explicit Announcer(QWidget* window) : QObject(window), window_(*window)
    {
        setObjectName(QStringLiteral("ui_announcer"));
        presented_ = window->isVisible() && window->isActiveWindow();
        window->installEventFilter(this);
        fallback_.setSingleShot(true);
        fallback_.setInterval(presentationWait);
        connect(&fallback_, &QTimer::timeout, this, &Announcer::flush);
    }

    void announce(const QString& sentence, Politeness politeness)
    {
        if (presented_) {
            speak(sentence, politeness);
            return;
        }
        // A later sentence tells the whole position: it replaces one still waiting.
        pending_ = {sentence, politeness};
        fallback_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Hide) {
            presented_ = false;
            pending_.reset();
            fallback_.stop();
        } else if (event->type() == QEvent::WindowActivate && !presented_) {
            presented_ = true;
            // After Qt has told readers of the activation and of the focus.
            QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void flush()
    {
        fallback_.stop();
        if (!pending_ || !window_.isVisible())
            return;
        presented_ = true;
        const auto [sentence, politeness] = *std::exchange(pending_, std::nullopt);
        speak(sentence, politeness);
    }

    void speak(const QString& sentence, [[maybe_unused]] Politeness politeness)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(&window_, sentence);
        event.setPoliteness(politeness == Politeness::Assertive
                                ? QAccessible::AnnouncementPoliteness::Assertive
                                : QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
#else
        // Showing the notice costs the window a relayout, and nobody would hear it.
        if (!QAccessible::isActive())
            return;
        if (!notice_)
            notice_ = new Notice(&window_);
        notice_->setAccessibleName(sentence);
        // Showing it tells readers; it hides again at once.
        notice_->show();
        notice_->hide();
#endif
    }

    QWidget& window_;
    bool presented_ = false;
    std::optional<std::pair<QString, Politeness>> pending_;
    QTimer fallback_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    Notice* notice_ = nullptr;
#endif
};

} // namespace

void setPresentationWait(std::chrono::milliseconds wait)
{
    presentationWait = wait;
}

void speakFor(QWidget* window, const QString& sentence, Politeness politeness)
{
    Announcer* announcer = nullptr;
    for (QObject* child : window->children()) {
        if ((announcer = dynamic_cast<Announcer*>(child)))
            break;
    }
    if (!announcer)
        announcer = new Announcer(window);
    announcer->announce(sentence, politeness);
}

QAccessibleInterface* noticeAccessible([[maybe_unused]] QObject* object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto* notice = dynamic_cast<Notice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
#endif
    return nullptr;
}

} // namespace ui
