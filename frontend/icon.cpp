#include "frontend/icon.h"

#include <algorithm>

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace orvex::gui {

namespace {

const QColor kGround(0x1f, 0x3b, 0x5a), kPin(0xc8, 0xcc, 0xd2), kBody(0x2b, 0x2b, 0x2b),
    kLabel(0xf5, 0xc5, 0x42);

// The large design, on the 64-unit grid of orvex.svg.
void drawLarge(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kGround);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(kPin);
    for (int x = 14; x <= 46; x += 8) {
        p.drawRect(QRectF(x, 10, 4, 6));
        p.drawRect(QRectF(x, 48, 4, 6));
    }
    p.setPen(QPen(kPin, 1.5));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(10, 16, 44, 32), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kPin);
    p.drawEllipse(QPointF(15, 21), 2, 2);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(kLabel);
    p.drawText(QRectF(10, 16, 44, 32), Qt::AlignCenter, QStringLiteral("6809"));
}

// The small design, on whole pixels: three pins a side and the body filling
// the square.  At 32 pixels the label is "6809" as large as it fits; below
// that digits blur into one another, and the label is a plain yellow plate
// with the chip's pin-1 dot beside it.
void drawSmall(QPainter& p, int size) {
    const int pin = size / 8, body = size - 2 * pin;
    p.fillRect(0, 0, size, size, kGround);
    for (int i = 0; i < 3; ++i) {
        const int x = (size - 5 * pin) / 2 + 2 * pin * i;  // as wide apart as they are wide
        p.fillRect(x, 0, pin, pin, kPin);
        p.fillRect(x, size - pin, pin, pin, kPin);
    }
    p.fillRect(0, pin, size, body, kPin);
    p.fillRect(1, pin + 1, size - 2, body - 2, kBody);
    if (size < 32) {
        // Even sizes, so that the plate sits in the middle.
        const int dot = std::max(1, size / 12), plateW = size * 5 / 16 * 2, plateH = body / 4 * 2;
        p.fillRect(2, pin + 2, dot, dot, kPin);
        p.fillRect((size - plateW) / 2, pin + (body - plateH) / 2, plateW, plateH, kLabel);
        return;
    }
    const QString label = QStringLiteral("6809");
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    // A monospaced bold digit is about 0.62 of the pixel size wide.
    font.setPixelSize(std::min(body - 2, int((size - 4) / (0.62 * label.size()))));
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    p.setPen(kLabel);
    p.drawText(QRect(0, pin, size, body), Qt::AlignCenter, label);
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    for (int size : kIconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        if (size <= 32)
            drawSmall(p, size);
        else
            drawLarge(p, size);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace orvex::gui
