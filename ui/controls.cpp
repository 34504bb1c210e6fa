// SPDX-License-Identifier: MIT
#include "ui/controls.h"
#include "ui/desktop/accessibility.h"
#include "ui/desktop/announcer.h"
#include "ui/desktop/keepfocus.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Turns rows of a layout table into live widgets. addControls() has each widget made, then names,
// places and fonts it, gives it colours and a border, and last chains the focusable ones.
// makeFont() and missingFontPackages() share one cache of installed families, so both judge a face
// alike. The widget classes adjust Qt's handling of keys, clicks and text, and their changes reach
// screen readers through the accessibility factory.
constexpr double pixelsPerPoint = 96.0 / 72.0;

bool installed(const QString& family)
{
    // The toolkit's own index: a family of several foundries is one family there.
    return !QFontDatabase::styles(family).isEmpty();
}

struct Resolved
{
    QStringList families;
    // True only when the family found is one of the face's fitting ones; a last resort, or nothing
    // installed, leaves it false.
    bool fits = false;
};

// The first installed family of a face, alone: asking the toolkit for a family that is not
// installed has fontconfig sort every installed face to find its fallbacks. Where none is
// installed, the whole list lets fontconfig find the nearest.
const Resolved& resolve(const Face& face)
{
    // Keyed by address and never cleared: a Face must stay in place unchanged, and a font
    // installed while the program runs is not noticed for a face already looked up. There is no
    // lock around it.
    static std::map<const Face*, Resolved> resolved;
    if (const auto it = resolved.find(&face); it != resolved.end())
        return it->second;
    const QStringList fitting(face.fitting.begin(), face.fitting.end());
    const QStringList all = fitting + QStringList(face.lastResorts.begin(), face.lastResorts.end());
    Resolved found{all, false};
    for (const QString& family : all) {
        if (installed(family)) {
            // With fitting A and B and last resort C, an installed B gives {B} and true, while C
            // alone gives {C} and false.
            found = {{family}, fitting.contains(family)};
            break;
        }
    }
    // A std::map does not move its elements on later insertions, so the reference handed out stays
    // valid.
    return resolved.emplace(&face, found).first->second;
}

} // namespace

QFont makeFont(const FontRequest& wanted)
{
    QFont font = QApplication::font();
    // pointSizeF() is -1 for a font sized in pixels; the test below then leaves that pixel size
    // alone.
    const double points = wanted.points > 0 ? wanted.points : font.pointSizeF();
    if (wanted.face) {
        font.setFamilies(resolve(*wanted.face).families);
        font.setStyleHint(wanted.face->hint);
        // Every face on the lists covers the plain ASCII of the windows' texts, so glyphs need
        // not be merged from other fonts; that spares a fontconfig query for fallback families
        // at start-up.
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    // 9 points become 12 pixels; 8 points are 10.67 and round to 11.
    if (points > 0)
        font.setPixelSize(static_cast<int>(std::lround(points * pixelsPerPoint)));
    font.setWeight(wanted.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QStringList missingFontPackages(std::span<const Face* const> faces)
{
    // One entry for each face that does not fit, in the order given, so faces sharing a package
    // repeat it.
    QStringList packages;
    for (const Face* face : faces) {
        if (!resolve(*face).fits)
            packages << QString::fromLatin1(face->package);
    }
    return packages;
}

QPalette::ColorRole role(SystemColour colour)
{
    switch (colour) {
    case SystemColour::ScrollBar:
        return QPalette::Button;
    case SystemColour::Menu:
        return QPalette::Base;
    case SystemColour::WindowText:
        return QPalette::WindowText;
    case SystemColour::Default:
        break;
    }
    // applyLook() takes NoRole to mean that the widget keeps its own colour.
    return QPalette::NoRole;
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // Repeats of a held key are left out, so that holding it down does not click again and again.
    if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::disable()
{
    // The window's focus widget is asked for rather than hasFocus(), which is false while the
    // window is inactive although the button would get the focus back.
    if (window()->focusWidget() == this)
        disableKeepingFocus(*this);
    else
        setEnabled(false);
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    // Plain text shows a caption containing markup characters literally instead of letting QLabel
    // guess its format.
    installAccessibleFactory();
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& caption)
{
    // The old text is read before setText() replaces it, and the event goes out after, so a reader
    // that asks back finds the new caption. An unchanged caption sends nothing.
    const QString old = text();
    setText(caption);
    if (old != caption && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, caption);
        QAccessible::updateAccessibility(&event);
    }
}

bool Label::isClickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&Label::clicked));
}

void Label::mousePressEvent(QMouseEvent* event)
{
    // Another button pressed while the left one is held clears this, which calls the click off.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Reset before the signal, which comes last: a handler may delete the label, and no member is
    // touched after it.
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this in place of the second press, so the release that follows finds no press and
    // emits no second click.
    pressed_ = false;
    event->accept();
}

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    installAccessibleFactory();
    // setReadOnly() chooses interaction flags of its own, so the flags that add keyboard selection
    // must be set after it.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    // A narrow margin, as classic text boxes have: the texts were set to fit it.
    document()->setDocumentMargin(1);
}

void TextBox::setText(const QString& text)
{
    // Kept apart because the document would give its line breaks back as LF, not as the CR LF it
    // was given.
    text_ = text;
    setPlainText(text); // the document reads CR LF as one line break
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

namespace {

void applyLook(QWidget* widget, const ControlLayout& entry)
{
    if (const auto background = role(entry.background); background != QPalette::NoRole) {
        // A scroll area's viewport covers its inside, so a background set on the area itself would
        // not show there.
        QWidget* surface = widget;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            surface = area->viewport();
        surface->setBackgroundRole(background);
        surface->setAutoFillBackground(true);
    }
    if (const auto foreground = role(entry.foreground); foreground != QPalette::NoRole)
        widget->setForegroundRole(foreground);

    // Labels and text boxes are QFrames; a push button is not, so its border entry has no effect.
    if (auto* frame = qobject_cast<QFrame*>(widget)) {
        switch (entry.border) {
        case Border::None:
            frame->setFrameStyle(QFrame::NoFrame);
            break;
        case Border::Flat:
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            frame->setLineWidth(1);
            break;
        case Border::Sunken:
            // Fusion's one-pixel sunken panel is a grey and a white line, which hardly show on a
            // light window; the classic two-pixel panel adds the palette's shadow inside them.
            frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
            break;
        }
    }
}

QWidget* create(QWidget* client, const ControlLayout& entry)
{
    const QString caption = QString::fromUtf8(entry.caption);
    switch (entry.kind) {
    case Kind::Button: {
        auto* button = new Button(caption, client);
        // In a dialog Qt makes push buttons auto-default, and Enter pressed in another control
        // could then press one.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case Kind::Label: {
        auto* label = new Label(client);
        if (entry.accessibleName)
            label->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        label->setCaption(caption);
        label->setWordWrap(true);
        label->setAlignment(entry.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case Kind::TextBox: {
        auto* box = new TextBox(client);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The bar is on or off whatever the text's length, so the wrapping width does not change
        // with it.
        box->setVerticalScrollBarPolicy(entry.scrollBars == ScrollBars::Vertical
                                            ? Qt::ScrollBarAlwaysOn
                                            : Qt::ScrollBarAlwaysOff);
        box->setText(caption);
        if (entry.accessibleName)
            box->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        return box;
    }
    }
    // Each Kind returns above. addControls() uses the result unchecked, so a new kind needs its
    // own case here.
    return nullptr;
}

} // namespace

void announce(QWidget* window, const QString& sentence, Politeness politeness)
{
    // The window may hold no Label or TextBox whose constructor has installed the factory, and
    // before Qt 6.8 the spoken notice gets its interface from it.
    installAccessibleFactory();
    speakFor(window, sentence, politeness);
}

void addControls(QWidget* client, std::span<const ControlLayout> controls)
{
    std::vector<std::pair<int, QWidget*>> focusable;
    for (const ControlLayout& entry : controls) {
        QWidget* widget = create(client, entry);
        widget->setObjectName(QString::fromLatin1(entry.name));
        widget->setGeometry(entry.box.toPixels());
        widget->setFont(makeFont(entry.font));
        applyLook(widget, entry);
        if (widget->focusPolicy() != Qt::NoFocus) {
            // Without an index a control takes the count of focusable ones before it. Indexes 2,
            // -1 and 0 give orders 2, 1 and 0, so the last row comes first.
            const int order = entry.tabIndex >= 0 ? entry.tabIndex : int(focusable.size());
            focusable.emplace_back(order, widget);
        }
    }
    // Stable, so that controls with equal orders stay in table order.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
    // The first in tab order has the focus when the window opens.
    if (!focusable.empty())
        focusable.front().second->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
