/*
 * Draws the slider's hand cursor into a 32 x 32 image from rounded rectangles plus a rotated
 * thumb, then strokes the merged outline and adds three crease lines. Picture builds the image
 * once and caches it. Cursor wraps that image in a new QCursor on each call, with the hot spot at
 * (9, 1): the centre and top of the index finger's rectangle.
 */
#include "controls/HandPointer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ov {
namespace {

QImage DrawHand() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);

    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(6.5, 1.5, 5, 15), 2.5, 2.5);  // index finger, pointing up
    hand.addRoundedRect(QRectF(11.5, 9.5, 4, 9), 2, 2);      // folded fingers
    hand.addRoundedRect(QRectF(15.5, 10.5, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(19.5, 12.0, 3.5, 7), 1.75, 1.75);
    hand.addRoundedRect(QRectF(6.5, 14.5, 16.5, 11), 4, 4);  // palm
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-2.5, -2, 5, 10), 2.5, 2.5);
    hand.addPath(QTransform().translate(5.5, 17.5).rotate(-35).map(thumb));
    // Merging the overlapping shapes into a single outline makes the pen stroke only the hand's
    // outer edge, with no seams where the fingers and palm overlap.
    const QPainterPath outline = hand.simplified();

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    // Creases between the folded fingers.
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawLine(QPointF(11.5, 13.5), QPointF(11.5, 17.5));
    p.drawLine(QPointF(15.5, 13.5), QPointF(15.5, 17.5));
    p.drawLine(QPointF(19.5, 14.5), QPointF(19.5, 17.5));
    p.end();
    return img;
}

}  // namespace

const QImage& HandPointer::Picture() {
    // A function-local static, so the image is drawn on the first call only; C++ makes that first
    // initialisation thread-safe.
    static const QImage picture = DrawHand();
    return picture;
}

QPoint HandPointer::HotSpot() {
    return {9, 1};
}

QCursor HandPointer::Cursor() {
    return QCursor(QPixmap::fromImage(Picture()), HotSpot().x(), HotSpot().y());
}

}  // namespace ov
