// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;

namespace ui {

class Label;

// What a screen reader reads of a label: the text it shows as a text that the reader follows as
// it changes (Qt's own labels give it only as a name), each character where the label draws it;
// a name set on the label stays its name. A label that reacts to a click offers it as an action.
QAccessibleInterface* labelAccessible(Label* label);

} // namespace ui
