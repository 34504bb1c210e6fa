// SPDX-License-Identifier: MIT
#pragma once

#include "ui/twips.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <span>

namespace ui {

// A face a layout was measured with, its families in the order asked for: it, faces with its
// metrics, then faces of its look whose taller lines would not fit the layouts' boxes.
struct Face
{
    std::span<const char* const> fitting;
    std::span<const char* const> lastResorts;
    const char* package; // Debian's package with a fitting face
    QFont::StyleHint hint;
};

struct FontRequest
{
    const Face* face = nullptr; // nullptr: the application's font
    double points = 0;          // 0: the face's default size
    bool bold = false;
    bool italic = false;
};

// Fonts are sized in pixels at 96 dots per inch, like the layouts, so that a text keeps its
// proportion to its fixed box whatever the desktop's logical DPI.
QFont makeFont(const FontRequest& wanted);

// The packages to install where neither a face nor one with its metrics is installed, so that
// texts may not fit their boxes; empty where every face fits.
QStringList missingFontPackages(std::span<const Face* const> faces);

// The desktop colours a layout may name, mapped onto palette roles so that light and dark
// palettes both keep their contrast.
enum class SystemColour { Default, ScrollBar, Menu, WindowText };

QPalette::ColorRole role(SystemColour colour);

enum class Kind { Button, Label, TextBox };
enum class Border { None, Flat, Sunken };
enum class ScrollBars { None, Vertical };

struct ControlLayout
{
    const char* name;
    Kind kind;
    const char* caption = "";
    TwipRect box{};
    FontRequest font{};
    Border border = Border::None;
    SystemColour background = SystemColour::Default;
    SystemColour foreground = SystemColour::Default;
    bool centred = false;
    ScrollBars scrollBars = ScrollBars::None;
    int tabIndex = -1; // -1: the table's order
    // What a screen reader calls the control; a label still gives what it shows as its text.
    const char* accessibleName = nullptr;
};

// A push button that Enter and Return press too, as on other desktops.
class Button : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Disables the button. Qt passes the focus of a control it disables on along the tab chain,
    // and a screen reader names each control it reaches; this one keeps the focus while it is
    // off, so that nothing moves when it is enabled again.
    void disable();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A label takes its own mouse events, so a click on it is its own and never the window's;
// a double-click counts as one click, the first.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    // Sets the text and tells screen readers, which read it through the label's text interface.
    void setCaption(const QString& caption);
    // Whether anything handles its click; screen readers are offered the click only then.
    bool isClickable() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A locked, wrapping text box. It keeps the text exactly as set (line breaks as CR LF);
// the screen shows it as lines.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Where a reader is told (from Qt 6.8), an assertive sentence is said before anything it has been
// told of since, a window that opens included; a polite one waits its turn behind windows and
// focus moves.
enum class Politeness { Polite, Assertive };

// Has screen readers speak a sentence about what just happened in `window`, without changing
// anything on the screen. It interrupts nothing: a reader speaks it after the focus moves. A
// window not yet presented since it was shown says it once it has been activated (or after a
// second where nothing activates it); one hidden first never says it.
void announce(QWidget* window, const QString& sentence, Politeness politeness = Politeness::Polite);

// Creates the controls of a layout table on `client` in table order, and chains those that take
// the focus by tab index.
void addControls(QWidget* client, std::span<const ControlLayout> controls);

} // namespace ui
