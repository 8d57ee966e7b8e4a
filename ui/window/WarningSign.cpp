/*
 * Paints a warning triangle from vector shapes in a QIconEngine, with sizes taken from the target
 * rectangle. QIcon reaches the drawing either through paint() on a live painter or through
 * pixmap(), which runs the same paint() on a fresh pixmap. Mode and state are ignored, so a
 * disabled icon looks like an enabled one.
 */
#include "WarningSign.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace norvane {
namespace {

class WarningSignEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/,
             QIcon::State /*state*/) override {
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // The lengths below are fractions of the shorter edge, so in an oblong rectangle the sign
    // stays undistorted and centred.
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(square.center().x(), square.top() + side * 0.06);
    triangle.lineTo(square.right(), square.bottom() - side * 0.06);
    triangle.lineTo(square.left(), square.bottom() - side * 0.06);
    triangle.closeSubpath();
    painter->setPen(
        QPen(QColor(0x6b, 0x4e, 0x00), side / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QColor(0xff, 0xc8, 0x1e));
    painter->drawPath(triangle);
    // The mark: a bar, and a dot below it.
    const qreal x = square.center().x();
    const qreal width = side * 0.14;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawRoundedRect(QRectF(x - width / 2, square.top() + side * 0.34, width, side * 0.34),
                             width / 3, width / 3);
    // The bar ends at 0.68 of side; the dot, with radius 0.084, starts at 0.706, so a thin gap
    // parts them.
    painter->drawEllipse(QPointF(x, square.top() + side * 0.79), width * 0.6, width * 0.6);
    painter->restore();
  }

  // On a clear ground: the engine's own pixmap leaves the ground as it finds it.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, pixmap.rect(), mode, state);
    return pixmap;
  }

  // The engine has no fields, so a new one equals a copy.
  QIconEngine* clone() const override { return new WarningSignEngine; }
};

}  // namespace

// QIcon takes ownership of the engine.
QIcon WarningSign() { return QIcon(new WarningSignEngine); }

}  // namespace norvane
