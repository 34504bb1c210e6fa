// SPDX-License-Identifier: MIT
#include "ui/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace ui {

namespace {

Session* currentSession = nullptr;

Qt::WindowFlags flags(bool minimizeButton)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

} // namespace

QIcon icon(const char* path)
{
    // One QIcon per picture for the run: copies share its engine, so each size is decoded once.
    static std::map<QString, QIcon> cache;
    const QString key = QString::fromLatin1(path);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The renderings of icons/NAME.svg are :/icons/NAME-SIZE.png; a drawing without any is
        // loaded as it is.
        QString stem = key;
        if (stem.endsWith(QLatin1String(".svg")))
            stem.chop(4);
        QIcon loaded;
        for (const int size : {16, 24, 32, 48, 64, 96, 128, 256}) {
            const QString png = QStringLiteral("%1-%2.png").arg(stem).arg(size);
            if (QFile::exists(png))
                loaded.addFile(png, QSize(size, size));
        }
        it = cache.emplace(key, loaded.isNull() ? QIcon(key) : loaded).first;
    }
    return it->second;
}

// The client area: a double-click that no control takes is the window's own.
class ClientArea : public QWidget
{
public:
    ClientArea(Form& form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QWidget::mouseDoubleClickEvent(event);
            return;
        }
        event->accept();
        form_.dblClicked();
    }

private:
    Form& form_;
};

Window::Window(Form& form, const WindowLayout& windowLayout)
    : QMainWindow(nullptr, flags(windowLayout.minimizeButton)), form_(form),
      client_(new ClientArea(form, this))
{
    setObjectName(form.name());
    setWindowTitle(QString::fromUtf8(windowLayout.caption));
    setWindowIcon(icon(windowLayout.icon));
    client_->setObjectName(form.name() + QStringLiteral("_client"));
    client_->setFixedSize(windowLayout.client.toPixels());
    if (const auto background = role(windowLayout.background); background != QPalette::NoRole) {
        client_->setBackgroundRole(background);
        client_->setAutoFillBackground(true);
    }
    setCentralWidget(client_);
    // The window is the client area plus whatever menu bar is added, and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Window::closeEvent(QCloseEvent* event)
{
    // Every close request, from the close box, the system menu or elsewhere, takes one path;
    // the form decides what goes and when.
    event->ignore();
    form_.close();
}

Form::Form(QString name, WindowLayout layout) : name_(std::move(name)), layout_(layout) {}

Form::~Form()
{
    delete window_.data();
}

bool Form::isVisible() const
{
    return window_ && window_->isVisible();
}

void Form::show()
{
    if (session_->hasEnded())
        return;
    if (!loaded_) {
        loaded_ = true;
        auto* window = new Window(*this, layout_);
        window_ = window;
        build(*window);
        window->adjustSize();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        window->move(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), available)
                .topLeft());
        onLoad();
        if (!loaded_ || session_->hasEnded() || window_ != window)
            return; // the Load handler closed it, or the run ended
    }
    if (window_ && !window_->isVisible())
        window_->show();
}

void Form::hide()
{
    if (window_)
        window_->hide();
}

void Form::close()
{
    if (!loaded_ || unloading_ || session_->hasEnded())
        return;
    unloading_ = true;
    onUnload();
    unloading_ = false;
    if (session_->hasEnded())
        return;
    discard();
    session_->checkForEnd();
}

void Form::missingControl(const char* name) const
{
    qFatal("%s has no control named %s", qPrintable(name_), name);
}

void Form::dblClicked()
{
    if (!session_->hasEnded())
        onDblClick();
}

void Form::discard()
{
    loaded_ = false;
    if (Window* window = window_.data()) {
        window_.clear();
        window->hide();
        // A handler of this window may still be running; its widgets go when it is done.
        window->deleteLater();
    }
}

Session::Session() : previous_(currentSession)
{
    currentSession = this;
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

Session::~Session()
{
    forms_.clear();
    currentSession = previous_;
}

Session& Session::current()
{
    Q_ASSERT(currentSession);
    return *currentSession;
}

void Session::add(const QString& name, Factory factory)
{
    if (!factories_.contains(name))
        names_.append(name);
    factories_[name] = std::move(factory);
}

Form& Session::form(const QString& name)
{
    if (auto it = forms_.find(name); it != forms_.end())
        return *it->second;
    const auto factory = factories_.find(name);
    if (factory == factories_.end())
        qFatal("No window is named %s", qPrintable(name));
    Form& form = *forms_.emplace(name, factory->second()).first->second;
    form.session_ = this;
    form.onInitialize();
    return form;
}

Form* Session::find(const QString& name) const
{
    const auto it = forms_.find(name);
    return it == forms_.end() ? nullptr : it->second.get();
}

Form* Session::existing(const QString& name) const
{
    if (!factories_.contains(name))
        qFatal("No window is named %s", qPrintable(name));
    return find(name);
}

void Session::end()
{
    if (ended_)
        return;
    ended_ = true;
    for (auto& box : boxes_) {
        if (box)
            box->done(QMessageBox::Ok);
    }
    for (auto& [name, form] : forms_)
        form->discard();
    emit ended();
}

void Session::messageBox(const QString& text, const QString& title)
{
    if (ended_)
        return;
    QMessageBox box;
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    box.setText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // no picture anywhere in the box
    box.setWindowModality(Qt::ApplicationModal);
    boxes_.emplace_back(&box);
    box.exec();
    std::erase_if(boxes_, [&box](const auto& p) { return !p || p == &box; });
}

bool Session::anyVisible() const
{
    return std::any_of(forms_.begin(), forms_.end(),
                       [](const auto& entry) { return entry.second->isVisible(); });
}

void Session::checkForEnd()
{
    // Judged once the running handler is done: a handler may close its last window and then
    // show another, and the run must not end in between. With nothing loaded the run is over;
    // with windows loaded but all hidden nobody could ever reach them, so it is over too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!ended_ && !anyVisible())
                end();
        },
        Qt::QueuedConnection);
}

Form& form(const QString& name)
{
    return Session::current().form(name);
}

void show(const QString& name)
{
    form(name).show();
}

void hide(const QString& name)
{
    if (Form* form = Session::current().existing(name))
        form->hide();
}

void close(const QString& name)
{
    if (Form* form = Session::current().existing(name))
        form->close();
}

void end()
{
    Session::current().end();
}

void messageBox(const QString& text, const QString& title)
{
    Session::current().messageBox(text, title);
}

} // namespace ui
