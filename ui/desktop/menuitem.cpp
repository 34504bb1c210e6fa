// SPDX-License-Identifier: MIT
#include "ui/desktop/menuitem.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace ui {

namespace {

// Presents one action of a menu to screen readers as an object of its own. MenuItemAccessible
// keeps guarded pointers to the menu and the action and reads caption, state, place and keys from
// them at each call, so there is no copy to refresh when either changes. isValid tells whether
// both still exist, and text, rect, role and state count on that. keyBindingsForAction puts its
// answer together from the caption, the menu's title and the shortcut.
QString keyText(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

// The key that picks an item in its open menu: there the access letter works without Alt.
QString accessKey(const QString& caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    // For "&Game" the mnemonic is Alt+G, and key() leaves the modifier out, giving "G".
    return mnemonic.isEmpty() ? QString() : keyText(QKeySequence(mnemonic[0].key()));
}

// A caption as the menu shows it: "&" marks the access letter, "&&" stands for "&".
QString shown(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The step past "&" keeps whatever follows it, a second "&" included: "&Game" becomes
        // "Game", "Cut && paste" becomes "Cut & paste". A lone "&" at the end stops the loop
        // before at() would read past the text.
        if (caption.at(i) == u'&' && ++i == caption.size())
            break;
        text += caption.at(i);
    }
    return text;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override
    {
        // A menu not yet shown has no window of its own: it belongs to the one it drops from.
        for (const QWidget* widget = menu_; widget; widget = widget->parentWidget()) {
            if (QWindow* handle = widget->windowHandle())
                return handle;
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return shown(action_->text());
        case QAccessible::Accelerator:
            return keyText(action_->shortcut());
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A visible action still counts as invisible while its menu is closed.
        state.invisible = !menu_->testAttribute(Qt::WA_WState_Visible) || !action_->isVisible();
        state.focused = menu_->activeAction() == action_;
        state.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
        // A separator cannot be picked, whatever its action says of being enabled.
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.checked = action_->isChecked();
        state.checkable = action_->isCheckable();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return action_->isSeparator() ? QStringList() : QStringList{pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name != pressAction())
            return {};
        const QString letter = accessKey(action_->text());
        // Here Alt stays in the key, since it is pressed in the window to open the menu.
        const QKeySequence menuKey = QKeySequence::mnemonic(menu_->title());
        // The way from the window needs both the menu's key and the item's letter; without either
        // it stays empty.
        const QString fromWindow =
            letter.isEmpty() || menuKey.isEmpty() ? QString() : keyText(menuKey) + u':' + letter;
        const QString shortcut = keyText(action_->shortcut());
        if (letter.isEmpty() && shortcut.isEmpty())
            return {};
        // Both semicolons stay where a part is empty, so that each part keeps its place: "&Game"
        // in "&File" with F1 gives "G;Alt+F:G;F1", and an item with the shortcut alone ";;F1".
        return {letter + u';' + fromWindow + u';' + shortcut};
    }

private:
    // Both become null as their object is destroyed, which isValid relies on.
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

} // namespace

QAccessibleInterface* menuItemAccessible(QMenu* menu, QAction* action)
{
    return new MenuItemAccessible(menu, action);
}

} // namespace ui
