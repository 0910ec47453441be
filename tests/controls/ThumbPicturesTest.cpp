// The thumb pictures and the hand cursor drawn by code.
#include <gtest/gtest.h>

#include "controls/HandPointer.h"
#include "controls/ThumbPictures.h"

using ov::ThumbPictures;
using ov::TThumbStyle;

namespace {

TEST(ThumbPicturesTest, EveryStyleHasAnOpaqueCentreAndTurnsAcrossForVerticalSliders) {
    // Walks every style by casting each index below kThumbStyleCount to TThumbStyle; SCOPED_TRACE
    // adds the style's name to any failure inside the loop.
    for (int i = 0; i < ov::kThumbStyleCount; ++i) {
        const auto style = static_cast<TThumbStyle>(i);
        SCOPED_TRACE(ThumbPictures::Name(style));
        const QSize size = ThumbPictures::Size(style, Qt::Horizontal);
        // Odd width and height give one middle pixel, the one checked for full opacity below; for
        // example, a width of 11 puts it at x 5.
        EXPECT_EQ(size.width() % 2, 1);
        EXPECT_EQ(size.height() % 2, 1);
        EXPECT_EQ(ThumbPictures::Size(style, Qt::Vertical), size.transposed());

        const QImage h = ThumbPictures::Picture(style, Qt::Horizontal);
        const QImage v = ThumbPictures::Picture(style, Qt::Vertical);
        ASSERT_EQ(h.size(), size);
        ASSERT_EQ(v.size(), size.transposed());
        EXPECT_TRUE(h.hasAlphaChannel());
        EXPECT_EQ(h.pixelColor(size.width() / 2, size.height() / 2).alpha(), 255);
        // The vertical picture is the horizontal one mirrored across its diagonal.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // ASSERT stops at the first mismatch, so a wrong picture reports one pixel instead
                // of every pixel.
                ASSERT_EQ(h.pixel(x, y), v.pixel(y, x)) << x << "," << y;
            }
        }

        const QImage sharp = ThumbPictures::Picture(style, Qt::Horizontal, 2.0);
        // At scale 2.0 the picture has twice the pixels in each direction but keeps the plain
        // picture's device-independent size, so both draw at the same size.
        EXPECT_EQ(sharp.size(), size * 2);
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), size);
    }
}

TEST(HandPointerTest, HotSpotIsOnTheFingertip) {
    const QImage& hand = ov::HandPointer::Picture();
    ASSERT_EQ(hand.size(), QSize(32, 32));
    const QPoint hot = ov::HandPointer::HotSpot();
    // The hot spot must be mostly opaque while the pixel just above it is mostly transparent,
    // which puts it on the top edge of the fingertip.
    EXPECT_GT(hand.pixelColor(hot).alpha(), 128) << "the hot spot lies on the hand";
    EXPECT_LT(hand.pixelColor(hot - QPoint(0, 1)).alpha(), 64) << "the fingertip is the top of the hand";
    EXPECT_EQ(hand.pixelColor(0, 0).alpha(), 0);
}

}  // namespace
