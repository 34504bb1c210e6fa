// SPDX-License-Identifier: MIT
#include "ui/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {

constexpr double pixelsPerPoint = 96.0 / 72.0;

// A face's families in the order they are asked for: the face, then faces with its metrics,
// then faces of its look whose taller lines would not fit the layouts' boxes.
struct Families
{
    QStringList fitting;
    QStringList lastResorts;
    const char* package; // Debian's package with a fitting face
};

Families candidates(Face face)
{
    switch (face) {
    case Face::Arial:
        return {
            {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")},
            {},
            "fonts-liberation"};
    case Face::Palatino:
        return {{QStringLiteral("Palatino Linotype"), QStringLiteral("Palatino"),
                 QStringLiteral("TeX Gyre Pagella")},
                {QStringLiteral("P052"), QStringLiteral("URW Palladio L")},
                "fonts-texgyre"};
    case Face::Default:
        break;
    }
    return {};
}

bool installed(const QString& family)
{
    // Read once: the toolkit lists every installed family when it starts.
    static const QSet<QString> names = [] {
        QSet<QString> listed;
        for (QString name : QFontDatabase::families()) {
            // A family that more than one foundry provides is listed as "Family [Foundry]".
            if (const qsizetype bracket = name.indexOf(QLatin1String(" [")); bracket > 0)
                name.truncate(bracket);
            listed.insert(name.toCaseFolded());
        }
        return listed;
    }();
    return names.contains(family.toCaseFolded());
}

struct Resolved
{
    QStringList families;
    bool fits = false;
};

// The first installed family of a face, alone: asking the toolkit for a family that is not
// installed has fontconfig sort every installed face to find its fallbacks. Where none is
// installed, the whole list lets fontconfig find the nearest.
const Resolved& resolve(Face face)
{
    static std::map<Face, Resolved> resolved;
    if (const auto it = resolved.find(face); it != resolved.end())
        return it->second;
    const Families wanted = candidates(face);
    Resolved found{wanted.fitting + wanted.lastResorts, false};
    for (const QString& family : wanted.fitting + wanted.lastResorts) {
        if (installed(family)) {
            found = {{family}, wanted.fitting.contains(family)};
            break;
        }
    }
    return resolved.emplace(face, found).first->second;
}

// Where a label's text lies in it, laid out as the label lays it out.
class LabelText
{
public:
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
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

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
        if (offset >= 0 && offset < characterCount()) {
            *startOffset = 0;
            *endOffset = characterCount();
        }
        return {};
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Invisible to the eye; a screen reader speaks its name each time it reports being shown. Qt 6.4
// has no announcement event.
class Notice : public QWidget
{
public:
    explicit Notice(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ui_notice"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide(); // and so never shown again with the window, repeating an old sentence
    }
};
#endif

// How long a sentence waits for its window to be activated, where a window manager or
// compositor never activates it.
constexpr int presentationWait = 1000; // ms

// Speaks for one window. A sentence waits until the window has been presented since it was last
// shown (a reader presents a window, and its focus, as it is activated, and would talk over or
// cut off what came before), and is dropped if the window hides first.
class Announcer : public QObject
{
public:
    explicit Announcer(QWidget* window) : QObject(window), window_(*window)
    {
        setObjectName(QStringLiteral("ui_announcer"));
        presented_ = window->isVisible() && window->isActiveWindow();
        window->installEventFilter(this);
        fallback_.setSingleShot(true);
        fallback_.setInterval(presentationWait);
        connect(&fallback_, &QTimer::timeout, this, &Announcer::flush);
    }

    void announce(const QString& sentence, Politeness politeness)
    {
        if (presented_) {
            speak(sentence, politeness);
            return;
        }
        // A later sentence tells the whole position: it replaces one still waiting.
        pending_ = {sentence, politeness};
        fallback_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Hide) {
            presented_ = false;
            pending_.reset();
            fallback_.stop();
        } else if (event->type() == QEvent::WindowActivate && !presented_) {
            presented_ = true;
            // After Qt has told readers of the activation and of the focus.
            QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void flush()
    {
        fallback_.stop();
        if (!pending_ || !window_.isVisible())
            return;
        presented_ = true;
        const auto [sentence, politeness] = *std::exchange(pending_, std::nullopt);
        speak(sentence, politeness);
    }

    void speak(const QString& sentence, [[maybe_unused]] Politeness politeness)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(&window_, sentence);
        event.setPoliteness(politeness == Politeness::Assertive
                                ? QAccessible::AnnouncementPoliteness::Assertive
                                : QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
#else
        // Showing the notice costs the window a relayout, and nobody would hear it.
        if (!QAccessible::isActive())
            return;
        if (!notice_)
            notice_ = new Notice(&window_);
        notice_->setAccessibleName(sentence);
        // Showing it tells readers; it hides again at once.
        notice_->show();
        notice_->hide();
#endif
    }

    QWidget& window_;
    bool presented_ = false;
    std::optional<std::pair<QString, Politeness>> pending_;
    QTimer fallback_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    Notice* notice_ = nullptr;
#endif
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Label::staticMetaObject.className()))
        return new LabelAccessible(static_cast<QLabel*>(object));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto* notice = dynamic_cast<Notice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
#endif
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

QFont makeFont(const FontSpec& wanted)
{
    QFont font = QApplication::font();
    const double points = wanted.points > 0 ? wanted.points : font.pointSizeF();
    if (wanted.face != Face::Default) {
        font.setFamilies(resolve(wanted.face).families);
        font.setStyleHint(wanted.face == Face::Arial ? QFont::SansSerif : QFont::Serif);
        // Every face on the lists covers the plain ASCII of the windows' texts, so glyphs need
        // not be merged from other fonts; that spares a fontconfig query for fallback families
        // at start-up.
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    if (points > 0)
        font.setPixelSize(static_cast<int>(std::lround(points * pixelsPerPoint)));
    font.setWeight(wanted.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QStringList missingFontPackages()
{
    QStringList packages;
    for (const Face face : {Face::Arial, Face::Palatino}) {
        if (!resolve(face).fits)
            packages << QString::fromLatin1(candidates(face).package);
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
    return QPalette::NoRole;
}

void Button::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::disable()
{
    if (window()->focusWidget() == this)
        clearFocus();
    setEnabled(false);
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    installAccessibleFactory();
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& caption)
{
    const QString old = text();
    setText(caption);
    if (old != caption && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, caption);
        QAccessible::updateAccessibility(&event);
    }
}

void Label::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed_ = false;
    event->accept();
}

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    // A narrow margin, as classic text boxes have: the verses were set to fit it.
    document()->setDocumentMargin(1);
}

void TextBox::setText(const QString& text)
{
    text_ = text;
    setPlainText(text); // the document reads CR LF as one line break
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

namespace {

void applyLook(QWidget* widget, const ControlSpec& entry)
{
    if (const auto background = role(entry.background); background != QPalette::NoRole) {
        QWidget* surface = widget;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            surface = area->viewport();
        surface->setBackgroundRole(background);
        surface->setAutoFillBackground(true);
    }
    if (const auto foreground = role(entry.foreground); foreground != QPalette::NoRole)
        widget->setForegroundRole(foreground);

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
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
            break;
        }
    }
}

QWidget* create(QWidget* client, const ControlSpec& entry)
{
    const QString caption = QString::fromUtf8(entry.caption);
    switch (entry.kind) {
    case Kind::Button: {
        auto* button = new Button(caption, client);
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
        box->setVerticalScrollBarPolicy(entry.scrollBars == ScrollBars::Vertical
                                            ? Qt::ScrollBarAlwaysOn
                                            : Qt::ScrollBarAlwaysOff);
        box->setText(caption);
        if (entry.accessibleName)
            box->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        return box;
    }
    }
    return nullptr;
}

} // namespace

void announce(QWidget* window, const QString& sentence, Politeness politeness)
{
    installAccessibleFactory();
    Announcer* announcer = nullptr;
    for (QObject* child : window->children()) {
        if ((announcer = dynamic_cast<Announcer*>(child)))
            break;
    }
    if (!announcer)
        announcer = new Announcer(window);
    announcer->announce(sentence, politeness);
}

void addControls(QWidget* client, std::span<const ControlSpec> controls)
{
    std::vector<std::pair<int, QWidget*>> focusable;
    for (const ControlSpec& entry : controls) {
        QWidget* widget = create(client, entry);
        widget->setObjectName(QString::fromLatin1(entry.name));
        widget->setGeometry(entry.box.toPixels());
        widget->setFont(makeFont(entry.font));
        applyLook(widget, entry);
        if (widget->focusPolicy() != Qt::NoFocus) {
            const int order = entry.tabIndex >= 0 ? entry.tabIndex : int(focusable.size());
            focusable.emplace_back(order, widget);
        }
    }
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
    // The first in tab order has the focus when the window opens.
    if (!focusable.empty())
        focusable.front().second->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
