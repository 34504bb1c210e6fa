// SPDX-License-Identifier: MIT
#include "ui/desktop/accessibility.h"

#include "ui/controls.h"
#include "ui/desktop/activewindow.h"
#include "ui/desktop/announcer.h"
#include "ui/desktop/labeltext.h"
#include "ui/desktop/menuitem.h"
#include "ui/desktop/textboxtext.h"
#include "ui/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ui {

namespace {

// A surface that reacts to a double-click offers it to those who cannot point at it, as the one
// thing to do with it; nothing else about the surface tells of it.
class ClientAccessible : public QAccessibleWidget
{
public:
    explicit ClientAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<ClientArea*>(widget())->dblClick();
        else
            QAccessibleWidget::doAction(name);
    }
};

template <typename T> bool is(const QString& className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (is<Label>(className))
        return labelAccessible(static_cast<Label*>(object));
    if (is<TextBox>(className))
        return textBoxAccessible(static_cast<TextBox*>(object));
    if (is<ClientArea>(className)) {
        auto* area = static_cast<ClientArea*>(object);
        return area->reactsToDblClick() ? new ClientAccessible(area) : nullptr;
    }
    if (is<Window>(className))
        return windowAccessible(static_cast<Window*>(object));
    if (is<QAction>(className)) {
        // An item of one of a window's menus, not the menu bar's entry for the menu itself.
        auto* action = static_cast<QAction*>(object);
        auto* menu = qobject_cast<QMenu*>(action->parent());
        if (menu && !action->menu() && qobject_cast<QMenuBar*>(menu->parentWidget()) &&
            qobject_cast<Window*>(menu->parentWidget()->parentWidget()))
            return menuItemAccessible(menu, action);
        return nullptr;
    }
    return noticeAccessible(object);
}

} // namespace

void installAccessibleFactory()
{
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(accessibleFactory), true);
}

} // namespace ui
