/*
 * A slider widget that keeps its range, position and look, and leaves all coordinate arithmetic to
 * a SlideBarGeometry. That geometry is rebuilt by Geometry() from the current size, thumb size,
 * range and orientation each time it is needed. Keys, clicks and drags are turned into target
 * values through that geometry and applied through SetPosition, the only place here that emits
 * OnChange. The members dragging_, dragVal_ and grabOffset_ carry a drag from the press through
 * the moves to the release. The thumb picture is cached and rebuilt only when its style,
 * orientation or pixel ratio changes.
 */
#include "controls/SlideBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/HandPointer.h"

namespace ov {
namespace {

const QColor kEdgeGrey(128, 128, 128);
const QColor kEdgeWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);

}  // namespace

TSlideBar::TSlideBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(HandPointer::Cursor());
    resize(100, 15);
}

void TSlideBar::SetMin(int v) {
    min_ = v;
    update();
}

void TSlideBar::SetMax(int v) {
    max_ = v;
    update();
}

void TSlideBar::SetPosition(int v) {
    if (min_ <= v && v <= max_) position_ = v;
    update();
    emit OnChange(position_);
}

void TSlideBar::SetOrientation(Qt::Orientation o) {
    orientation_ = o;
    update();
}

void TSlideBar::SetThumbStyle(TThumbStyle s) {
    thumbStyle_ = s;
    update();
}

void TSlideBar::SetStyle(int s) {
    style_ = s;
    update();
}

void TSlideBar::SetThickness(int t) {
    if (t < 1 || t > 5) return;
    thickness_ = t;
    update();
}

void TSlideBar::SetTicks(bool on) {
    ticks_ = on;
    update();
}

void TSlideBar::SetHandCursor(bool on) {
    handCursor_ = on;
    if (on) {
        setCursor(HandPointer::Cursor());
    } else {
        unsetCursor();
    }
    update();
}

void TSlideBar::SetFocusColor(const QColor& c) {
    focusColor_ = c;
    update();
}

void TSlideBar::SetLabels(const QStringList& labels) {
    labels_ = labels;
}

QString TSlideBar::CurrentLabel() const {
    const long long index = static_cast<long long>(position_) - min_;
    // The subtraction is done in long long so that a position far from a negative Min cannot
    // overflow int before the bounds check.
    if (index < 0 || index >= labels_.size()) return QStringLiteral("<Un-Defined>");
    return labels_.at(static_cast<qsizetype>(index));
}

SlideBarGeometry TSlideBar::Geometry() const {
    const QSize t = ThumbPictures::Size(thumbStyle_, orientation_);
    return {width(), height(), t.width(), t.height(), min_, max_, orientation_ == Qt::Vertical};
}

QRect TSlideBar::ThumbRect() const {
    const SlideBarGeometry g = Geometry();
    if (dragging_) return g.ThumbRect(position_, dragVal_ - grabOffset_);
    return g.ThumbRect(position_);
}

QSize TSlideBar::sizeHint() const {
    return {100, 15};
}

QSize TSlideBar::minimumSizeHint() const {
    const QSize t = ThumbPictures::Size(thumbStyle_, Qt::Horizontal);
    return {t.width() * 2, t.height()};
}

const QImage& TSlideBar::Thumb() {
    const qreal dpr = devicePixelRatioF();
    // thumbMadeDpr_ starts at 0 and the image starts null, so the first call always builds the
    // picture. Later, moving the window to a screen with another pixel ratio rebuilds it at the
    // next paint.
    if (thumb_.isNull() || thumbMadeStyle_ != thumbStyle_ || thumbMadeOrientation_ != orientation_ ||
        thumbMadeDpr_ != dpr) {
        thumb_ = ThumbPictures::Picture(thumbStyle_, orientation_, dpr);
        thumbMadeStyle_ = thumbStyle_;
        thumbMadeOrientation_ = orientation_;
        thumbMadeDpr_ = dpr;
    }
    return thumb_;
}

void TSlideBar::PaintGroove(QPainter& p, const SlideBarGeometry& g) {
    const QColor first = style_ == 1 ? kEdgeWhite : kEdgeGrey;   // top and left edges
    const QColor second = style_ == 1 ? kEdgeGrey : kEdgeWhite;  // bottom and right edges
    const QRect in = g.GrooveInside(thickness_);
    p.fillRect(in, hasFocus() ? focusColor_ : kSilver);
    // Edges one pixel around the inside; the corners go to the edge that owns them.
    p.fillRect(QRect(in.left() - 1, in.top() - 1, in.width() + 1, 1), first);
    p.fillRect(QRect(in.left() - 1, in.top(), 1, in.height()), first);
    // The top edge ends at in.right() and the left edge starts at in.top(), so the first colour
    // owns only the top-left corner. With style 0 that corner is grey, and the other three corners
    // are white.
    p.fillRect(QRect(in.left() - 1, in.bottom() + 1, in.width() + 2, 1), second);
    p.fillRect(QRect(in.right() + 1, in.top() - 1, 1, in.height() + 1), second);

    if (!ticks_ || !g.HasRange()) return;
    for (int t : g.TickPositions()) {
        // A 2-pixel pair standing just outside the groove's first edge.
        if (g.Vertical()) {
            // Each tick is two adjacent lines, the first colour then the second, so a sunken
            // groove gets grey-then-white ticks and a raised one the reverse.
            p.fillRect(QRect(in.left() - 3, t, 2, 1), first);
            p.fillRect(QRect(in.left() - 3, t + 1, 2, 1), second);
        } else {
            p.fillRect(QRect(t, in.top() - 3, 1, 2), first);
            p.fillRect(QRect(t + 1, in.top() - 3, 1, 2), second);
        }
    }
}

void TSlideBar::paintEvent(QPaintEvent*) {
    // The parent's background shows around the groove and the thumb, so the control sits on a
    // group box or tab page without a patch of its own.
    QPainter p(this);
    const SlideBarGeometry g = Geometry();
    PaintGroove(p, g);
    // The thumb is drawn last so it covers the groove. During a drag, ThumbRect places it from the
    // mouse coordinate less the grab offset rather than from the position alone.
    p.drawImage(ThumbRect().topLeft(), Thumb());
}

void TSlideBar::resizeEvent(QResizeEvent* event) {
    // This runs before the base handler on every resize, so the shape overrides any earlier
    // SetOrientation: a 15 x 100 control becomes vertical, and a square one horizontal.
    orientation_ = width() >= height() ? Qt::Horizontal : Qt::Vertical;
    QWidget::resizeEvent(event);
    update();
}

void TSlideBar::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> target = Geometry().KeyTarget(event->key(), position_);
    if (!target) {
        // The slider's own keys stay with it when there is nothing to do (an arrow at the end
        // of the range, any of them over an empty range).
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                event->accept();
                return;
            default:
                QWidget::keyPressEvent(event);
                return;
        }
    }
    event->accept();
    SetPosition(*target);
}

void TSlideBar::mousePressEvent(QMouseEvent* event) {
    // Focus is taken for any button, so a right click also focuses the control before being
    // ignored.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const SlideBarGeometry g = Geometry();
    const QPoint pt = event->position().toPoint();
    const QRect thumb = g.ThumbRect(position_);
    // A drag starts only when the press lands on the thumb at its resting place. Any other press
    // is settled at release time as a click through ClickTarget.
    dragging_ = g.HasRange() && thumb.contains(pt);
    dragVal_ = g.AlongOf(pt);
    // The thumb keeps its place under the mouse: a press and release without a move is no change.
    grabOffset_ = dragVal_ - g.CentreOf(position_);
}

void TSlideBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const SlideBarGeometry g = Geometry();
    const int along = g.AlongOf(event->position().toPoint());
    // A move purely across the slider leaves the coordinate along it unchanged, so no SetPosition
    // runs and no OnChange is raised.
    if (along == dragVal_) return;
    dragVal_ = along;
    SetPosition(g.ValueAtAlong(along - grabOffset_));
}

void TSlideBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const SlideBarGeometry g = Geometry();
    const QPoint pt = event->position().toPoint();
    std::optional<int> target;
    if (dragging_) {
        target = g.ValueAtAlong(g.AlongOf(pt) - grabOffset_);
    } else {
        target = g.ClickTarget(pt, position_);
    }
    // dragging_ is cleared before SetPosition, so OnChange handlers and the repaint already see
    // Dragging() false and the thumb at its resting place for the final position.
    dragging_ = false;
    if (target) SetPosition(*target);
}

void TSlideBar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A repaint is needed because the groove's fill depends on hasFocus (focus colour or silver);
    // focusOutEvent repaints for the same reason.
    update();
}

void TSlideBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace ov
