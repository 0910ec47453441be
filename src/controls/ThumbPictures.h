#pragma once
// The slider's thumb pictures, drawn by code: ten styles, each with a transparent surround so
// that the picture lies over the groove with its alpha channel.

#include <QImage>
#include <QSize>
#include <Qt>

namespace ov {

/// Picture of a slider's thumb.
enum class TThumbStyle {
    tsBar1,
    tsBar2,
    tsBar3,
    tsBar4,
    tsCircle1,
    tsSquare1,
    tsDiamond1,
    tsDiamond2,
    tsDiamond3,
    tsDiamond4,
};

/// Number of thumb styles; TThumbStyle values run from 0 to this minus one.
inline constexpr int kThumbStyleCount = 10;

class ThumbPictures {
  public:
    /// The style's name as the picture is known: "Bar1" .. "Diamond4".
    static const char* Name(TThumbStyle style);

    /// Size of the picture in logical pixels. Pictures of vertical sliders are the
    /// horizontal ones turned across, so a bar always stands across the groove.
    /// Every size is odd in both directions, so that the thumb has a centre pixel.
    static QSize Size(TThumbStyle style, Qt::Orientation orientation);

    /// The picture, Size() logical pixels at the device pixel ratio dpr, premultiplied ARGB,
    /// transparent outside the thumb's shape.
    static QImage Picture(TThumbStyle style, Qt::Orientation orientation, qreal dpr = 1.0);
};

}  // namespace ov
