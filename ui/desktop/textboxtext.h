// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;

namespace ui {

class TextBox;

// What a screen reader reads of a text box: what Qt's own plain text box gives, but with each
// character where the box draws it. Qt's (QAccessibleTextWidget::characterRect) adds the position
// of a paragraph's layout, which its plain text layout leaves at 0, so every paragraph is reported
// at the height of the first and a reader's flat review runs all the lines into one; nor
// does it find any character at a point (its plain text layout's hitTest answers -1). A line
// scrolled out of the box has no place on the screen.
QAccessibleInterface* textBoxAccessible(TextBox* box);

} // namespace ui
