#include "frontend/outersize.h"

#include <algorithm>
#include <optional>

#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "frontend/frameextents.h"

namespace orvex::gui {

namespace {

// The frame as Qt knows it, else as the window manager announces it.
// Before the window is mapped Qt's frame may be an empty rectangle.
std::optional<QMargins> frameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    const QMargins qt(client.left() - frame.left(), client.top() - frame.top(),
                      frame.right() - client.right(), frame.bottom() - client.bottom());
    if (frame.contains(client) && !qt.isNull()) return qt;
    return frameExtents(window);
}

// Fits the window, frame included, once there is a frame; true when done.
// The client area is set, not the frame's place: Qt may not know the frame.
bool fitFrame(QWidget* window, const QRect& wanted, const QRect& available) {
    const std::optional<QMargins> frame = frameOf(window);
    if (!frame || frame->isNull()) return false;
    const QSize extra(frame->left() + frame->right(), frame->top() + frame->bottom());
    const QRect outer = fitOnScreen(wanted, available, window->minimumSize() + extra);
    window->setGeometry(outer - *frame);
    return true;
}

}  // namespace

QRect fitOnScreen(const QRect& outer, const QRect& available, const QSize& minimum) {
    if (available.isEmpty()) return outer;
    const QSize size = outer.size().boundedTo(available.size()).expandedTo(minimum);
    auto fit = [](int at, int size, int from, int room) {
        if (at + size > from + room) at = from + room - size;
        return std::max(at, from);
    };
    return QRect(fit(outer.x(), size.width(), available.x(), available.width()),
                 fit(outer.y(), size.height(), available.y(), available.height()), size.width(),
                 size.height());
}

void placeByOuterRect(QWidget* window, const QRect& wanted, const QRect& available) {
    // Until the frame is known, the client area takes the whole of it.
    const QRect outer = fitOnScreen(wanted, available, window->minimumSize());
    window->resize(outer.size());
    window->move(outer.topLeft());
    if (fitFrame(window, wanted, available)) return;
    auto* timer = new QTimer(window);
    timer->setInterval(20);
    QPointer<QWidget> target(window);
    int left = 100;  // 2 s
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, target, wanted, available, left]() mutable {
                         if (target && !fitFrame(target, wanted, available) && --left > 0) return;
                         timer->deleteLater();
                     });
    timer->start();
}

}  // namespace orvex::gui
