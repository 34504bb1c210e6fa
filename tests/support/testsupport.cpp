// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include "ui/desktop/placement.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

// Looks among the box's accessible children for the one whose name is the message text. The first
// match decides: it must have the role of static text and not be focusable. Without an accessible
// interface or a match the answer is false, so a text that no reader could find counts as a
// failure too.
bool textReadAsText(QMessageBox* box)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    for (int i = 0; face && i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child && child->text(QAccessible::Name) == box->text())
            return child->role() == QAccessible::StaticText && !child->state().focusable;
    }
    return false;
}

} // namespace

BoxAnswerer::BoxAnswerer()
{
    // A modal box runs an event loop of its own while the code that opened it waits. The timer
    // keeps firing in that loop, which lets the box be answered from inside the call that brought
    // it up.
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
}

void BoxAnswerer::poll()
{
    // The cast gives null for a modal window of another kind, which is left alone.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // A box is answered once it is on the screen: under a window manager it takes its final
    // size only when it is mapped. A compositor that never exposes it (Qt 6.4's Wayland client
    // now and then misses a frame) must not hang the test, so after a while it is answered anyway.
    if (!box->windowHandle() || !box->windowHandle()->isExposed()) {
        // The clock starts once for each box, not at every poll, or the limit would never be
        // reached. The QPointer becomes null when its box is deleted, so a later box at the same
        // address still starts afresh.
        if (waiting_ != box) {
            waiting_ = box;
            waitingFor_.start();
        }
        // Until 3000 ms have passed, the box is left for the next poll, 5 ms later.
        if (waitingFor_.elapsed() < 3000)
            return;
    }
    waiting_.clear();
    // Recorded before the click, since the click closes the box and its texts may be gone
    // afterwards.
    boxes_.append({box->windowTitle(), box->text(), textReadAsText(box)});
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Hands over the boxes in the order they were answered and leaves the list empty, so each call
// reports only what came since the one before.
QList<Box> BoxAnswerer::take()
{
    return std::exchange(boxes_, {});
}

void settle()
{
    // What runs in one round may post further events or deletions; the extra rounds pick those up
    // without waiting for time to pass.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Deferred deletions are asked for by type because processEvents() may leave them for an
        // outer event loop, and closed windows would then linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Finds the child under the point, or the area itself where no child lies, and gives the point in
// that widget's coordinates. With a label at (24, 8), the point (150, 24) becomes (126, 16) within
// it.
QWidget* target(QWidget* area, QPoint pos, QPoint& local)
{
    QWidget* widget = area->childAt(pos);
    if (!widget)
        widget = area;
    local = widget->mapFrom(area, pos);
    return widget;
}

} // namespace

void click(QWidget* area, QPoint pos)
{
    QPoint local;
    QWidget* widget = target(area, pos, local);
    QTest::mouseClick(widget, Qt::LeftButton, {}, local);
}

void doubleClick(QWidget* area, QPoint pos)
{
    QPoint local;
    QWidget* widget = target(area, pos, local);
    // A double-click reaches a widget as press, release, double-click, release, so whatever a
    // single click does happens first. The target is looked up once and gets all four events.
    QTest::mousePress(widget, Qt::LeftButton, {}, local);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, local);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, local);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, local);
}

bool activate(QWidget* window)
{
    // This is only a request to the window system, hence the wait for its outcome.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void requestClose(QWidget* window)
{
    // sendEvent() delivers at once, so the event can live on the stack and its handlers have run
    // when this returns.
    QCloseEvent event;
    event.setAccepted(true);
    QApplication::sendEvent(window, &event);
}

Frame frameOf(const ui::Window& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    const QIcon icon = window.windowIcon();
    // What a platform hands the window system: the icon at each of its available sizes.
    QList<int> iconSizes;
    bool renders = true;
    // One size that gives a null pixmap makes the whole icon count as missing. An icon without
    // sizes never enters the loop and is caught by the isEmpty() check below.
    for (const QSize& size : icon.availableSizes()) {
        iconSizes.append(size.width());
        renders = renders && !icon.pixmap(size).isNull();
    }
    // The client size is taken from the client widget, not the window. A size counts as fixed when
    // the minimum and maximum are equal.
    return {.name = window.objectName(),
            .caption = window.windowTitle(),
            .client = window.client()->size(),
            .minimize = bool(flags & Qt::WindowMinimizeButtonHint),
            .maximize = bool(flags & Qt::WindowMaximizeButtonHint),
            .close = bool(flags & Qt::WindowCloseButtonHint),
            .fixed = window.minimumSize() == window.maximumSize(),
            .icon = renders && !iconSizes.isEmpty(),
            .iconSizes = iconSizes};
}

// Meant to be compared with frameOf() as a whole. The list of icon sizes is compared in order, so
// it must stay ascending as written here.
Frame fixedFrame(const QString& name, const QString& caption, QSize client, bool minimize)
{
    return {.name = name,
            .caption = caption,
            .client = client,
            .minimize = minimize,
            .maximize = false,
            .close = true,
            .fixed = true,
            .icon = true,
            .iconSizes = {16, 32, 48, 64}};
}

char* toString(const Frame& frame)
{
    // Only what is present is listed, so a missing word in a failure report is a false field. A
    // window without a minimize box may read: 317 x 104: close fixed icon icon sizes 16/32/48/64.
    QStringList has;
    for (const auto& [present, what] :
         {std::pair{frame.minimize, "minimize"}, std::pair{frame.maximize, "maximize"},
          std::pair{frame.close, "close"}, std::pair{frame.fixed, "fixed"},
          std::pair{frame.icon, "icon"}}) {
        if (present)
            has.append(QString::fromLatin1(what));
    }
    QStringList sides;
    for (const int side : frame.iconSizes)
        sides.append(QString::number(side));
    if (!sides.isEmpty())
        has.append(QStringLiteral("icon sizes ") + sides.join('/'));
    return QTest::toString(QStringLiteral("%1 \"%2\" %3 x %4: %5")
                               .arg(frame.name, frame.caption)
                               .arg(frame.client.width())
                               .arg(frame.client.height())
                               .arg(has.join(' ')));
}

namespace {

// Along one axis: the frame's middle within 3 pixels of the area's, or where it does not fit,
// its start at the area's. (The offscreen platform draws a frame of 2 pixels that it does not
// centre.)
bool placedAlong(int start, int middle, int length, int areaStart, int areaMiddle, int areaLength)
{
    // In an area from 0 to 999 a frame 300 long needs its middle within 3 of 499, while one 1200
    // long needs its start within 3 of 0.
    return qAbs(length <= areaLength ? middle - areaMiddle : start - areaStart) <= 3;
}

} // namespace

bool waitUntilCentred(QWidget* window, const QScreen* screen)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    if (!ui::programPlacesWindows())
        return true;
    // Until the window manager adds its frame, both geometries are equal. Checking the position
    // before that could accept a place the window is about to leave.
    if (ui::windowManagerRuns() &&
        !QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }))
        return false;
    // Frame and area are read anew at each try, as is the window's screen when none is named, so a
    // window still on the move is judged by where it is now.
    return QTest::qWaitFor([&] {
        const QRect frame = window->frameGeometry();
        const QRect area = (screen ? screen : window->screen())->availableGeometry();
        return placedAlong(frame.left(), frame.center().x(), frame.width(), area.left(),
                           area.center().x(), area.width()) &&
               placedAlong(frame.top(), frame.center().y(), frame.height(), area.top(),
                           area.center().y(), area.height());
    });
}

QStringList visibleForms(const ui::Session& session)
{
    QStringList visible;
    for (const QString& name : session.names()) {
        // A form that the session lists but find() does not return is skipped, just like a hidden
        // one.
        if (const ui::Form* form = session.find(name); form && form->isVisible())
            visible.append(name);
    }
    return visible;
}

char* toString(const Box& box)
{
    // All three values go into one arg() call, so a percent sign and digit inside a message are
    // not taken for a place to fill.
    return QTest::toString(
        QStringLiteral("[%1] %2%3")
            .arg(box.title, box.text,
                 box.textReadAsText ? QString() : QStringLiteral(" (text focusable)")));
}

} // namespace testsupport
