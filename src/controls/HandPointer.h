#pragma once
// The hand cursor of the program's sliders ("HandPointer"): a white hand with a raised index
// finger, drawn by code. Every slider with HandCursor on shows this one picture.

#include <QCursor>
#include <QImage>
#include <QPoint>

namespace ov {

class HandPointer {
  public:
    /// The cursor picture, 32 x 32 premultiplied ARGB, transparent around the hand. Made once.
    static const QImage& Picture();

    /// The pixel of the picture that points: the tip of the index finger.
    static QPoint HotSpot();

    /// The cursor itself; needs a running QGuiApplication.
    static QCursor Cursor();
};

}  // namespace ov
