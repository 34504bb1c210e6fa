// SPDX-License-Identifier: MIT
#include "ui/desktop/labeltext.h"

#include "ui/controls.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QTextLayout>

namespace ui {

namespace {

// Where a label's text lies in it, laid out as the label lays it out.
class LabelText
{
public:
    // Everything is worked out here from the label's present text, font, alignment and size, so an
    // object holds good only while these stay as they are.
    explicit LabelText(const QLabel& label) : layout_(label.text(), label.font())
    {
        const QRect room = label.contentsRect();
        QTextOption option(label.alignment() & Qt::AlignHorizontal_Mask);
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout_.setTextOption(option);
        layout_.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(room.width());
            line.setPosition({0, height});
            height += line.height();
        }
        layout_.endLayout();
        // The text option carries only the horizontal alignment, so the block of lines is moved
        // down as a whole: with 60 of room and 20 of text it starts 20 down when centred, 40 down
        // at the bottom.
        qreal top = room.top();
        if (label.alignment() & Qt::AlignVCenter)
            top += (room.height() - height) / 2;
        else if (label.alignment() & Qt::AlignBottom)
            top += room.height() - height;
        origin_ = QPointF(room.left(), top);
    }

    // In the label's coordinates.
    QRect characterRect(int offset) const
    {
        const QTextLine line = layout_.lineForTextPosition(offset);
        if (!line.isValid())
            return {};
        const qreal left = line.cursorToX(offset);
        // A character is as wide as the distance between the cursor's places before and after it.
        const qreal right = line.cursorToX(offset + 1);
        return QRectF(origin_ + QPointF(left, line.y()), QSizeF(right - left, line.height()))
            .toAlignedRect();
    }

    int offsetAt(QPoint point) const
    {
        const QPointF inside = QPointF(point) - origin_;
        for (int i = 0; i < layout_.lineCount(); ++i) {
            const QTextLine line = layout_.lineAt(i);
            if (inside.y() >= line.y() && inside.y() < line.y() + line.height())
                return line.xToCursor(inside.x(), QTextLine::CursorOnCharacter);
        }
        return -1;
    }

private:
    QTextLayout layout_;
    QPointF origin_;
};

// Qt's own labels give screen readers their text only as a name, which readers do not follow
// as it changes; this gives what the label shows as text, and a set name stays its name.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit LabelAccessible(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    // A click the label reacts to is offered to those who cannot point at it; nothing else about
    // the label tells of it.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->isClickable() && label()->isEnabled())
            names << pressAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        // Checked again, since the label may have been disabled after its action names were read.
        if (name == pressAction() && label()->isClickable() && label()->isEnabled())
            emit label()->clicked();
        else
            QAccessibleWidget::doAction(name);
    }

    // Callers reach the text methods only through this cast. The static_cast matters: the two
    // bases lie at different addresses within the object.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? label()->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    // Nothing in a label can be selected or edited.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    // The end is not included. A negative start, a reversed range or a start past the text gives
    // an empty string, while mid cuts an end that lies too far: 2 to 9 of "Score" gives "ore".
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = label()->text();
        if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
            return {};
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(label()->text().size()); }

    QRect characterRect(int offset) const override
    {
        // Laid out afresh for each question, then moved from the label's coordinates to the
        // screen's; a null rectangle is passed on without a place.
        const QRect rect = LabelText(*label()).characterRect(offset);
        return rect.isNull() ? rect : rect.translated(label()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return LabelText(*label()).offsetAt(label()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset < 0 ? 0 : offset;
        *endOffset = *startOffset;
        // The whole text is one run without attributes, so an offset inside it gets the full
        // range. An offset at the end or past it gets an empty range at itself, a negative one an
        // empty range at 0.
        if (offset >= 0 && offset < characterCount()) {
            *startOffset = 0;
            *endOffset = characterCount();
        }
        return {};
    }

private:
    // The cast needs no check, as the constructor takes nothing but a Label.
    Label* label() const { return static_cast<Label*>(widget()); }
};

} // namespace

QAccessibleInterface* labelAccessible(Label* label)
{
    return new LabelAccessible(label);
}

} // namespace ui
