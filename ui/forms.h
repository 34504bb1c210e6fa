// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls.h"
#include "ui/desktop/placement.h"
#include "ui/icon.h"
#include "ui/twips.h"
#include "ui/windowname.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QAction;
class QMessageBox;
class QMouseEvent;

namespace ui {

class Form;
class Session;

struct WindowLayout
{
    const char* caption;
    TwipSize client;
    bool minimizeButton;
    IconName icon;
    SystemColour background = SystemColour::Default;
};

// A menu item; its name is its action's object name.
struct MenuItemLayout
{
    const char* name;
    const char* caption;
    Qt::Key shortcut = Qt::Key_unknown;
    std::optional<WindowName> shows{}; // the window the item shows; else the form's own
};

struct MenuLayout
{
    const char* name;
    const char* caption;
    std::span<const MenuItemLayout> items;
};

// The client area: a double-click that no control takes is the window's own.
class ClientArea : public QWidget
{
    Q_OBJECT
public:
    ClientArea(Form& form, QWidget* parent) : QWidget(parent), form_(form) {}

    bool reactsToDblClick() const;
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Form& form_;
};

// The top-level widget of a loaded form. Its central widget is the client area, of the exact
// size the layout gives; a menu bar, if any, sits above it.
class Window : public QMainWindow
{
    Q_OBJECT
public:
    Window(Form& form, const WindowLayout& windowLayout);

    QWidget* client() const { return client_; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Form;

    Form& form_;
    QWidget* client_;
    Centring centring_;
};

// One named window of the run. The object and what it holds live as long as the session; its
// widgets exist only while it is loaded.
class Form
{
public:
    Form(WindowName name, WindowLayout layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const;
    Window* window() const { return window_; }

    void show();
    void hide();
    void close();
    // A modal box that belongs to this window: kept above it until answered.
    void messageBox(const QString& text, const QString& title);

    template <typename T> T* control(const char* name) const
    {
        return window_ ? window_->client()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

protected:
    // The run this form belongs to: its handlers reach the other windows there, by name.
    Session& session() const { return *session_; }

    // Creates the controls and connects their events; runs each time the form is loaded.
    virtual void build(Window& window) = 0;
    // For build(): the control of that name, which the form cannot do without; a missing one
    // stops the program there, naming it, rather than as a null pointer in some later handler.
    template <typename T> T* need(const char* name) const
    {
        T* found = control<T>(name);
        if (!found)
            missingControl(name);
        return found;
    }
    // For build(): the window's menu bar, in table order. An item that shows a window shows it;
    // the form connects its own items, found with needAction().
    void addMenus(Window& window, std::span<const MenuLayout> menus);
    QAction* needAction(const char* name) const;
    virtual void onInitialize() {}
    virtual void onLoad() {}
    virtual void onUnload() {}
    // What a double-click on the client area does; only a form that sets it (in its constructor,
    // as screen readers ask once) offers the double-click to them.
    void reactToDblClick(std::function<void()> handler) { dblClick_ = std::move(handler); }
    // The window is going: drop every pointer into it (its widgets are deleted once the running
    // handler is done).
    virtual void released() {}

private:
    friend class Session;
    friend class Window;
    friend class ClientArea;

    void discard();
    [[noreturn]] void missingControl(const char* name) const;

    QString name_;
    WindowLayout layout_;
    Session* session_ = nullptr;
    std::function<void()> dblClick_;
    QPointer<Window> window_;
    bool loaded_ = false;
    bool unloading_ = false;
    unsigned long long raisedAt_ = 0; // when it was last shown or activated
};

// The window services of one run: each named form exists once and is created when first shown
// or referred to; closing or hiding a form that does not exist yet does nothing. The run ends at
// end() or, judged once the current handler has finished, when a close leaves no form visible.
class Session : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<Form>()>;

    Session();
    ~Session() override;

    void add(WindowName name, Factory factory);
    // Every registered form's name as text, in the order of registration, as form() takes it.
    const QStringList& names() const { return names_; }
    Form& form(const QString& name);
    Form* find(const QString& name) const;

    // The windows by name, as the forms' handlers reach each other.
    void show(WindowName name);
    void hide(WindowName name);
    void close(WindowName name);

    void end();
    bool hasEnded() const { return ended_; }
    // A box owned by `owner`'s window while that is visible, else by no window.
    void messageBox(const QString& text, const QString& title, Form* owner = nullptr);

signals:
    // The run is over; the application's event loop is the receiver's to stop.
    void ended();

private:
    friend class Form;
    friend class Window;

    // As find(), but a name that no form is registered under is a fault of the caller.
    Form* existing(WindowName name) const;
    void checkForEnd();
    bool anyVisible() const;
    void raised(Form& form);
    // The visible form shown or activated last, `except` aside.
    Form* lastRaised(const Form* except) const;
    // The window a show of `shown` comes from, if any.
    const QWidget* origin(const Form& shown) const;
    void releaseBoxes(const QWidget* window);
    void refocus(Form* owner, const QWidget* belongedTo);

    std::map<QString, Factory> factories_;
    QStringList names_;
    std::map<QString, std::unique_ptr<Form>> forms_;
    std::vector<QPointer<QMessageBox>> boxes_;
    bool ended_ = false;
    unsigned long long raises_ = 0;
};

} // namespace ui
