#include "frontend/outersize.h"

#include <algorithm>

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvex::gui {

namespace {

// Shrinks the client area by the frame once there is one; true when done.
bool fitFrame(QWidget* window, const QRect& outer) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    const int extraW = frame.width() - client.width(), extraH = frame.height() - client.height();
    if (extraW <= 0 && extraH <= 0) return false;
    window->resize(outer.width() - extraW, outer.height() - extraH);
    window->move(outer.topLeft());
    return true;
}

}  // namespace

QRect fitOnScreen(const QRect& outer, const QRect& available) {
    if (available.isEmpty()) return outer;
    auto fit = [](int at, int size, int from, int room) {
        if (at + size > from + room) at = from + room - size;
        return std::max(at, from);
    };
    return QRect(fit(outer.x(), outer.width(), available.x(), available.width()),
                 fit(outer.y(), outer.height(), available.y(), available.height()), outer.width(),
                 outer.height());
}

void placeByOuterRect(QWidget* window, const QRect& wanted, const QRect& available) {
    const QRect outer = fitOnScreen(wanted, available);
    window->move(outer.topLeft());
    if (fitFrame(window, outer)) return;
    auto* timer = new QTimer(window);
    timer->setInterval(20);
    QPointer<QWidget> target(window);
    int left = 100;  // 2 s
    QObject::connect(timer, &QTimer::timeout, timer, [timer, target, outer, left]() mutable {
        if (target && !fitFrame(target, outer) && --left > 0) return;
        timer->deleteLater();
    });
    timer->start();
}

}  // namespace orvex::gui
