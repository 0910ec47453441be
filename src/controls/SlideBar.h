#pragma once
// TSlideBar: the program's own slider. A thumb moves along a groove over a range of whole
// numbers; the object windows use it for speeds, wait hours and training quantities, read
// Position and react to OnChange.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include "controls/SlideBarGeometry.h"
#include "controls/ThumbPictures.h"

namespace ov {

class TSlideBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition NOTIFY OnChange)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(bool Ticks READ Ticks WRITE SetTicks)
    Q_PROPERTY(bool HandCursor READ HandCursor WRITE SetHandCursor)
    Q_PROPERTY(QColor FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(QStringList Labels READ Labels WRITE SetLabels)

  public:
    /// A slider of 100 x 15 pixels (so horizontal) over 1..10 at 1, thumb tsCircle1, sunken
    /// groove 1 pixel thick, ticks and hand cursor on, black focus colour, no labels; it takes
    /// the keyboard focus by tab and by click.
    explicit TSlideBar(QWidget* parent = nullptr);

    int Min() const { return min_; }
    /// Stores the lowest value and repaints; Position is left as it is, even outside the range.
    void SetMin(int v);
    int Max() const { return max_; }
    /// Stores the highest value and repaints; Position is left as it is, even outside the range.
    void SetMax(int v);

    int Position() const { return position_; }
    /// Takes v as the position when Min <= v <= Max (else keeps the position), moves the thumb
    /// there and raises OnChange, also when nothing changed.
    void SetPosition(int v);

    Qt::Orientation Orientation() const { return orientation_; }
    /// Stores the orientation and repaints. Every resize sets it again from the shape:
    /// horizontal when the width is at least the height, else vertical. (Qt delivers the
    /// resizes of a hidden widget when it is shown.)
    void SetOrientation(Qt::Orientation o);

    TThumbStyle ThumbStyle() const { return thumbStyle_; }
    /// Chooses the thumb picture and repaints.
    void SetThumbStyle(TThumbStyle s);

    int Style() const { return style_; }
    /// 0: sunken groove (grey top and left edges, white bottom and right); 1: raised (swapped).
    void SetStyle(int s);

    int Thickness() const { return thickness_; }
    /// Groove thickness in pixels; values outside 1..5 leave it unchanged.
    void SetThickness(int t);

    bool Ticks() const { return ticks_; }
    /// Whether a tick marks every whole value along the groove.
    void SetTicks(bool on);

    bool HandCursor() const { return handCursor_; }
    /// Whether the mouse shows the hand pointer over the control.
    void SetHandCursor(bool on);

    QColor FocusColor() const { return focusColor_; }
    /// Fill of the groove while the control has the focus (silver otherwise).
    void SetFocusColor(const QColor& c);

    const QStringList& Labels() const { return labels_; }
    /// One label per value, index = value - Min.
    void SetLabels(const QStringList& labels);

    /// The label at index Position - Min; "<Un-Defined>" when Position is below Min or there is
    /// no such label.
    QString CurrentLabel() const;

    /// Whether the thumb is being dragged with the left button.
    bool Dragging() const { return dragging_; }

    /// Where the thumb is drawn now, in the control's pixels.
    QRect ThumbRect() const;

    /// The arithmetic for the control's current size, thumb, range and orientation.
    SlideBarGeometry Geometry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    /// Raised after every SetPosition, with the position it left.
    void OnChange(int position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    /// The thumb picture for the current style and orientation at the screen's pixel ratio.
    const QImage& Thumb();
    void PaintGroove(QPainter& p, const SlideBarGeometry& g);

    int min_ = 1;
    int max_ = 10;
    int position_ = 1;
    Qt::Orientation orientation_ = Qt::Horizontal;
    TThumbStyle thumbStyle_ = TThumbStyle::tsCircle1;
    int style_ = 0;
    int thickness_ = 1;
    bool ticks_ = true;
    bool handCursor_ = true;
    QColor focusColor_ = Qt::black;
    QStringList labels_;

    bool dragging_ = false;
    int dragVal_ = 0;     // coordinate along the slider of the mouse at the last drag step
    int grabOffset_ = 0;  // mouse coordinate minus thumb centre when the drag began

    QImage thumb_;  // cached picture and what it was made for
    TThumbStyle thumbMadeStyle_ = TThumbStyle::tsCircle1;
    Qt::Orientation thumbMadeOrientation_ = Qt::Horizontal;
    qreal thumbMadeDpr_ = 0;
};

}  // namespace ov
