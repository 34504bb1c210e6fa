// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

namespace ui {

// A message box that is never narrower than its title needs in a title bar, which window
// managers and Qt's own Wayland decoration clip otherwise; the text keeps its layout.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // Before the box is shown, once it has its title.
    void fitTitle();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace ui
