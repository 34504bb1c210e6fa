// SPDX-License-Identifier: MIT
#include "ui/forms.h"

#include "ui/desktop/accessibility.h"
#include "ui/desktop/grabfocus.h"
#include "ui/desktop/messagebox.h"
#include "ui/desktop/placement.h"
#include "ui/desktop/windowstate.h"
#include "ui/linebreak.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <utility>

namespace ui {

namespace {

Qt::WindowFlags flags(bool minimizeButton)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

QString text(WindowName name)
{
    return QString::fromLatin1(name.text);
}

} // namespace

bool ClientArea::reactsToDblClick() const
{
    return bool(form_.dblClick_);
}

void ClientArea::dblClick()
{
    if (form_.dblClick_ && !form_.session_->hasEnded())
        form_.dblClick_();
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    dblClick();
}

Window::Window(Form& form, const WindowLayout& windowLayout)
    : QMainWindow(nullptr, flags(windowLayout.minimizeButton)), form_(form),
      client_(new ClientArea(form, this))
{
    installAccessibleFactory();
    ignoreGrabFocusChanges();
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

bool Window::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        form_.session_->raised(form_);
    // Fusion frames the focused control only after the keyboard has moved the focus in the
    // window, and creating the window forgets that it has; Space and Enter act on the control
    // from the first show.
    if (event->type() == QEvent::Show)
        setAttribute(Qt::WA_KeyboardFocusChange);
    centring_.event(*this, *event);
    return QMainWindow::event(event);
}

void Window::changeEvent(QEvent* event)
{
    // The window keeps its size, and stays on the screen unless it has a minimise button.
    if (event->type() == QEvent::WindowStateChange)
        keepOfferedStates(*this);
    QMainWindow::changeEvent(event);
}

void Window::closeEvent(QCloseEvent* event)
{
    // Every close request, from the close box, the system menu or elsewhere, takes one path;
    // the form decides what goes and when.
    event->ignore();
    form_.close();
}

Form::Form(WindowName name, WindowLayout layout) : name_(text(name)), layout_(layout) {}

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
        window->centring_.beforeFirstShow(*window, openingScreen(session_->origin(*this)));
        onLoad();
        if (!loaded_ || session_->hasEnded() || window_ != window)
            return; // the Load handler closed it, or the run ended
    }
    if (window_ && !window_->isVisible()) {
        window_->centring_.beforeShowAgain(*window_, openingScreen(session_->origin(*this)));
        window_->show();
    }
}

void Form::hide()
{
    if (window_) {
        session_->releaseBoxes(window_);
        window_->hide();
    }
}

void Form::messageBox(const QString& text, const QString& title)
{
    session_->messageBox(text, title, this);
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

void Form::addMenus(Window& window, std::span<const MenuLayout> menus)
{
    for (const MenuLayout& entry : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(entry.caption));
        menu->setObjectName(QString::fromLatin1(entry.name));
        for (const MenuItemLayout& item : entry.items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            if (item.shortcut != Qt::Key_unknown)
                action->setShortcut(item.shortcut);
            if (item.shows) {
                QObject::connect(action, &QAction::triggered, window.client(),
                                 [this, shown = *item.shows] { session_->show(shown); });
            }
        }
    }
}

QAction* Form::needAction(const char* name) const
{
    QAction* found = window_ ? window_->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        missingControl(name);
    return found;
}

void Form::missingControl(const char* name) const
{
    qFatal("%s has no control named %s", qPrintable(name_), name);
}

void Form::discard()
{
    loaded_ = false;
    if (Window* window = window_.data()) {
        window_.clear();
        released();
        session_->releaseBoxes(window);
        window->hide();
        // A handler of this window may still be running; its widgets go when it is done.
        window->deleteLater();
    }
}

Session::Session()
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Qt 6.11 forgets at every focus change no key made that the keyboard moved the focus in the
    // window (see Window::event()); the frame stays on the control Space and Enter act on.
    if (qApp) // else it only lists its windows
        connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
            if (auto* window = now ? qobject_cast<Window*>(now->window()) : nullptr)
                window->setAttribute(Qt::WA_KeyboardFocusChange);
        });
}

Session::~Session()
{
    forms_.clear();
}

void Session::add(WindowName name, Factory factory)
{
    if (!factories_.contains(text(name)))
        names_.append(text(name));
    factories_[text(name)] = std::move(factory);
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

Form* Session::existing(WindowName name) const
{
    if (!factories_.contains(text(name)))
        qFatal("No window is named %s", name.text);
    return find(text(name));
}

void Session::show(WindowName name)
{
    form(text(name)).show();
}

void Session::hide(WindowName name)
{
    if (Form* form = existing(name))
        form->hide();
}

void Session::close(WindowName name)
{
    if (Form* form = existing(name))
        form->close();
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

void Session::messageBox(const QString& text, const QString& title, Form* owner)
{
    if (ended_)
        return;
    // Owned, the box stays above its window (transient for it on X11, its child toplevel on
    // Wayland) and is centred over it. A hidden window cannot hold a box up.
    QWidget* parent = owner && owner->isVisible() ? owner->window() : nullptr;
    auto* made = new MessageBox(parent);
    QPointer<QMessageBox> box = made;
    box->setObjectName(QStringLiteral("messageBox"));
    box->setWindowTitle(title);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    // Selectable text can take the focus, and Orca 51 passes over focusable text: the box's
    // words would go unsaid.
    box->setTextInteractionFlags(Qt::NoTextInteraction);
    QString shown = text;
    box->setText(shown.replace(QLatin1String(lineBreak), QLatin1String("\n")));
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setIcon(QIcon()); // no picture anywhere in the box
    box->setWindowModality(Qt::ApplicationModal);
    made->fitTitle();
    boxes_.push_back(box);
    // A loop of our own rather than exec(): a box moved off a window that goes is hidden for a
    // moment, which would end exec() as if it had been answered.
    QEventLoop loop;
    QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    loop.exec(QEventLoop::DialogExec);
    std::erase_if(boxes_, [&box](const auto& p) { return !p || p == box; });
    const QPointer<QWidget> belongedTo = box ? box->parentWidget() : nullptr;
    delete box.data(); // unless something took it with it already
    if (!ended_)
        QMetaObject::invokeMethod(
            this, [this, owner, belongedTo] { refocus(owner, belongedTo); }, Qt::QueuedConnection);
}

void Session::releaseBoxes(const QWidget* window)
{
    // A box outlives the window it belongs to going away: it stays up until answered.
    for (const auto& box : boxes_) {
        if (box && box->parentWidget() == window && box->isVisible()) {
            box->setParent(nullptr, box->windowFlags());
            box->show();
        }
    }
}

void Session::raised(Form& form)
{
    form.raisedAt_ = ++raises_;
}

void Session::refocus(Form* owner, const QWidget* belongedTo)
{
    // Run once the handler that waited in the box is done. A window manager gives the focus
    // back to the box's window, which the handler may have closed or hidden meanwhile (and
    // then some managers give it to no window): the keyboard goes to the owner if it is still
    // shown, else to the window shown or activated last.
    if (ended_ || QApplication::activeModalWidget())
        return;
    Form* target = owner && owner->isVisible() ? owner : lastRaised(nullptr);
    // Active already as the window system sees it, even where the toolkit has not heard yet.
    if (!target || target->window()->isActiveWindow())
        return;
    // A Wayland compositor gives the focus back to the window a box belonged to by itself: it is
    // asked only to move the focus to another window. An X11 window manager is asked as before,
    // for the managers that do not.
    if (!programPlacesWindows() && target->window() == belongedTo)
        return;
    target->window()->activateWindow();
}

Form* Session::lastRaised(const Form* except) const
{
    Form* last = nullptr;
    for (const auto& [name, form] : forms_) {
        if (form.get() != except && form->isVisible() &&
            (!last || form->raisedAt_ > last->raisedAt_))
            last = form.get();
    }
    return last;
}

const QWidget* Session::origin(const Form& shown) const
{
    // The window the player acted in; where none is active (no window manager), the one shown
    // or activated last.
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active != shown.window())
        return active;
    const Form* last = lastRaised(&shown);
    return last ? last->window() : nullptr;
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

} // namespace ui
