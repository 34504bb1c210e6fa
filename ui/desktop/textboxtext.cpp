// SPDX-License-Identifier: MIT
#include "ui/desktop/textboxtext.h"

#include "ui/controls.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// Qt's text interface of a plain text box, written again on its public parts: selection, caret,
// text and its boundaries read as Qt's own; only where characters lie is the box's own.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    // The role is editable text even for a locked box; state() is what tells a reader whether it
    // can be written to.
    explicit TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The casts matter: each text interface is a separate base with its own address inside the
    // object, and the caller gets a bare void*. Returning `this` uncast would hand out the wrong
    // base.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->toPlainText();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        // Only the value is held back by a locked box; a name or description still goes to the
        // widget's own handling.
        if (kind != QAccessible::Value)
            QAccessibleWidget::setText(kind, text);
        else if (!box()->isReadOnly())
            box()->setPlainText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.multiLine = true;
        if (box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        return state;
    }

    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = box()->textCursor();
        // A box has at most one selection, so any other index reads as 0 to 0. The start is the
        // smaller offset whichever way the user dragged.
        if (index == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // With room for one selection, adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        // textCursor() gives a copy, so clearing it changes nothing on the screen until it is set
        // back. The caret stays where it was.
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        // The caret ends up at `endOffset`: from 7 to 3 selects characters 3 to 6 and leaves the
        // caret at 3.
        if (index == 0)
            box()->setTextCursor(spanning(startOffset, endOffset));
    }
    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        // An empty span moves the caret and drops any selection.
        box()->setTextCursor(spanning(position, position));
    }

    QString text(int startOffset, int endOffset) const override
    {
        // The document separates paragraphs with U+2029 where readers expect a newline. The swap
        // is one character for one, so offsets still match: in "ab\ncd", 1 to 4 gives "b\nc".
        return spanning(startOffset, endOffset)
            .selectedText()
            .replace(QChar(QChar::ParagraphSeparator), u'\n');
    }
    int characterCount() const override
    {
        // The last caret position equals the number of characters, paragraph breaks between lines
        // included: 5 for "ab\ncd". Only the copy moves, not the caret the user sees.
        QTextCursor cursor = box()->textCursor();
        cursor.movePosition(QTextCursor::End);
        return cursor.position();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return textOf(boundaries(offset, boundary), startOffset, endOffset);
    }
    // Qt 6.10 steps to the whole unit before or after the offset; earlier releases take the unit
    // next to the one at the offset, whatever it holds.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
        return textOf(wholeUnitBeside(offset, boundary, false), startOffset, endOffset);
#else
        // One before the unit's start lies in the unit before it: by characters, offset 5 gives 5
        // to 6, so the second lookup is at 4.
        return textOf(boundaries(boundaries(offset, boundary).first - 1, boundary), startOffset,
                      endOffset);
#endif
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
        return textOf(wholeUnitBeside(offset, boundary, true), startOffset, endOffset);
#else
        // A unit's end is exclusive, so it is already the first position of the next unit.
        return textOf(boundaries(boundaries(offset, boundary).second, boundary), startOffset,
                      endOffset);
#endif
    }

    // The character's cell on its line, as the box draws the line: the caret's rectangle gives
    // the line's place in the box, scrolling included.
    QRect characterRect(int offset) const override
    {
        // The offset equal to the count is a caret position with no character behind it, and so
        // has no cell.
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor cursor(box()->document());
        cursor.setPosition(offset);
        const QTextBlock block = cursor.block();
        // The layout counts from the start of its own paragraph, the document from the start of
        // the text.
        const int inBlock = offset - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(inBlock);
        if (!line.isValid())
            return {};
        const qreal left = line.cursorToX(inBlock);
        qreal right = left;
        // A paragraph break lies past its line's text and keeps `right` equal to `left`, a cell of
        // no width: offset 2 in "ab\ncd" has a line of length 2.
        if (inBlock < line.textStart() + line.textLength()) {
            // Take "ab cd" wrapped after the space: the first line has length 3, so for the space
            // at 2 the next position, 3, belongs to the second line and its x is no use here. The
            // font's advance gives the width instead. The block's length counts its separator,
            // hence the 1 taken off to tell a wrapped line from the last.
            right = line.cursorToX(inBlock + 1);
            // The space a line breaks at ends its line, not the next.
            if (inBlock + 1 == line.textStart() + line.textLength() &&
                line.textStart() + line.textLength() < block.length() - 1)
                right =
                    left + QFontMetricsF(box()->font()).horizontalAdvance(block.text()[inBlock]);
        }
        const QRect caret = box()->cursorRect(cursor);
        // A line scrolled out of the box is nowhere on the screen; a reader reviewing the window
        // would find it over the controls beside the box.
        if (caret.bottom() < 0 || caret.top() >= box()->viewport()->height())
            return {};
        // In right-to-left text the next caret position lies to the left, so the width is
        // negative: from 40 to 32 it is -8, and the cell starts 8 left of the caret and is 8 wide.
        const qreal width = right - left;
        const QRect cell(caret.left() + (width < 0 ? qRound(width) : 0), caret.top(),
                         qRound(std::abs(width)), caret.height());
        return cell.translated(box()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inside = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(inside))
            return -1;
        // The caret position nearest the point lies at one side or the other of its character.
        const int nearest = box()->cursorForPosition(inside).position();
        // A point in the right half of character 4 is nearest to caret position 5, so 5 is tried
        // and then 4. At the very start the second try is -1, for which characterRect() gives an
        // empty rectangle that contains nothing.
        for (const int offset : {nearest, nearest - 1}) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        // Inside the box but on no character, such as right of a short line or below the text.
        return -1;
    }
    void scrollToSubstring(int, int) override {}

    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Qt's writes into a box however locked; this one keeps its text as set.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override
    {
        replaceText(offset, offset, text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Cursor edits go straight to the document and pass by the widget's read-only setting, so
        // it is checked here, for deleting and inserting too.
        if (box()->isReadOnly())
            return;
        QTextCursor cursor = spanning(startOffset, endOffset);
        cursor.removeSelectedText();
        cursor.insertText(text);
    }

private:
    TextBox* box() const
    {
        return static_cast<TextBox*>(widget());
    }
    // The box's cursor, moved to `start` and selecting on to `end`.
    QTextCursor spanning(int start, int end) const
    {
        // Works on a copy: callers that mean to move the visible caret or selection must pass the
        // result to setTextCursor(). Both positions should lie between 0 and characterCount().
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        return cursor;
    }

    std::pair<int, int> boundaries(int offset, QAccessible::TextBoundaryType boundary) const
    {
        QTextCursor cursor = spanning(offset, offset);
        return QAccessible::qAccessibleTextBoundaryHelper(cursor, boundary);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    // The nearest unit wholly before the offset, or wholly after it; {-1, -1} where there is none.
    std::pair<int, int> wholeUnitBeside(int offset, QAccessible::TextBoundaryType boundary,
                                        bool after) const
    {
        QTextCursor cursor = spanning(offset, offset);
        auto unit = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundary);
        // Tells whether the unit is not yet clear of the offset. Ends are exclusive, so a unit
        // ending exactly at the offset counts as wholly before it.
        const auto reachesOffset = [&] {
            return after ? unit.first <= offset : unit.second > offset;
        };
        if (reachesOffset()) {
            // Jumps to the near edge of the unit at the offset, then steps by character until a
            // unit lies clear. Backwards by characters from 5: the unit 5 to 6 puts the cursor at
            // 5, one step leads to 4, and 4 to 5 is returned. A step that cannot be made means the
            // text has ended.
            cursor.setPosition(after ? unit.second : unit.first);
            while (reachesOffset()) {
                if (!cursor.movePosition(after ? QTextCursor::NextCharacter
                                               : QTextCursor::PreviousCharacter))
                    return {-1, -1};
                unit = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundary);
            }
        }
        return unit;
    }
#endif
    QString textOf(std::pair<int, int> unit, int* startOffset, int* endOffset) const
    {
        *startOffset = unit.first;
        *endOffset = unit.second;
        // A missing unit is reported as -1 to -1 with empty text, and never reaches spanning().
        return unit.first < 0 ? QString() : text(unit.first, unit.second);
    }
};

// As Qt gives a plain text's attributes: its font, the plain text having no other; Qt 6.8 tells
// of struck-out text too.
QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // Two negative offsets have a meaning in this interface: -2 is the caret and -1 the end of the
    // text.
    if (offset == -2)
        offset = cursorPosition();
    const int count = characterCount();
    // The end has no character of its own, so the last one answers for it: 2 in "abc". In an empty
    // text this gives -1, which the next check turns away.
    if (offset == -1 || offset == count)
        offset = count - 1;
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QTextCursor cursor = spanning(offset, offset);
    const QTextBlock block = cursor.block();
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length();
    // Stands unless a fragment holding the offset is found, as for an empty line or the paragraph
    // break.
    QTextCharFormat format = block.charFormat();
    *startOffset = blockStart;
    *endOffset = blockEnd;
    int lastEnd = blockStart;
    QTextBlock::iterator it = block.begin();
    for (; !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(offset)) {
            format = fragment.charFormat();
            *startOffset = std::max(fragment.position(), blockStart);
            *endOffset = std::min(fragment.position() + fragment.length(), blockEnd);
            break;
        }
        lastEnd = fragment.position() + fragment.length();
    }
    // No fragment held the offset, so it is on the paragraph break, and the range shrinks to what
    // follows the last fragment: for offset 2 in "ab\ncd", 2 to 3.
    if (it.atEnd())
        *startOffset = lastEnd;

    const QFont font = format.font();
    QString attributes;
    const auto add = [&attributes](const char* key, const QString& value) {
        attributes += QLatin1String(key) + u':' + value + u';';
    };
    QString family = font.family();
    if (!family.isEmpty()) {
        // These characters have a meaning in the attribute string. The backslash must go first, or
        // those put before the others would be doubled.
        for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
            family.replace(special, QStringLiteral("\\") + special);
        add("font-family", u'"' + family + u'"');
    }
    if (const int size = int(font.pointSize()))
        add("font-size", QStringLiteral("%1pt").arg(size));
    // Any weight above normal is told as bold, medium included.
    add("font-weight", QLatin1String(font.weight() > QFont::Normal ? "bold" : "normal"));
    add("font-style", QLatin1String(font.style() == QFont::StyleItalic    ? "italic"
                                    : font.style() == QFont::StyleOblique ? "oblique"
                                                                          : "normal"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    add("text-line-through-type", QLatin1String(font.strikeOut() ? "single" : "none"));
#endif
    if (font.underline()) {
        add("text-underline-style", QStringLiteral("solid"));
        add("text-underline-type", QStringLiteral("single"));
    }
    if (block.textDirection() == Qt::RightToLeft)
        add("writing-mode", QStringLiteral("rl"));
    add("text-position", QStringLiteral("baseline"));
    // Keeps just the horizontal flags, since a vertical one in the same value would make each
    // comparison below fail.
    const Qt::Alignment horizontal =
        cursor.blockFormat().alignment() &
        (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
    for (const auto& [alignment, name] :
         {std::pair{Qt::AlignLeft, "left"}, std::pair{Qt::AlignRight, "right"},
          std::pair{Qt::AlignHCenter, "center"}, std::pair{Qt::AlignJustify, "justify"}}) {
        if (horizontal == alignment)
            add("text-align", QLatin1String(name));
    }
    return attributes;
}

} // namespace

// Each call makes a new interface and keeps no hold on it; it passes to the caller.
QAccessibleInterface* textBoxAccessible(TextBox* box)
{
    return new TextBoxAccessible(box);
}

} // namespace ui
