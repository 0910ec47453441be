#pragma once
// TLabelPlacer: places the map's texts so that no two of them overlap. Each text comes with the
// place its layer gives it and the box of the object it names; in priority order each one takes
// the first free place among its own and a few around the object, and one that finds none is
// left out. Map pixels, X to the right and Y downward. No Qt.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov {

/// A rectangle of map pixels: the left, top, width and height.
struct TLabelBox {
    int X = 0, Y = 0, W = 0, H = 0;

    int Right() const { return X + W; }
    int Bottom() const { return Y + H; }
    bool Empty() const { return W <= 0 || H <= 0; }
    /// The two share at least one pixel (touching edges do not count).
    bool Intersects(const TLabelBox& o) const {
        return X < o.Right() && o.X < Right() && Y < o.Bottom() && o.Y < Bottom();
    }
    /// Wholly within [0, width) x [0, height).
    bool Within(int width, int height) const {
        return X >= 0 && Y >= 0 && Right() <= width && Bottom() <= height;
    }
    bool Contains(int x, int y) const { return x >= X && x < Right() && y >= Y && y < Bottom(); }
    bool operator==(const TLabelBox&) const = default;
};

/// One text to place.
struct TLabelRequest {
    /// The text's box where its layer draws it.
    TLabelBox Preferred;
    /// The object the text names; the other places are around it.
    TLabelBox Anchor;
    /// Priority: tier 0 is placed first, then 1, and so on; within a tier the text asked for
    /// last goes first (the map asks far to near, so near objects win).
    uint8_t Tier = 0;
    /// The text stays where it is and is always drawn; it only keeps the others away (the
    /// map's fixed overlay texts).
    bool Fixed = false;
    /// When none of the places beside the object is free: how far (pixels up or down) the text
    /// may go looking for room, in steps of its height and half its width; 0 for no further.
    int Roam = 0;
    /// The anchor is a drawn object (a sun, a ship, a marker) that other texts rather leave
    /// uncovered; false for points without a picture of their own (a line's middle).
    bool Solid = true;
};

class TLabelPlacer {
  public:
    static constexpr int kTiers = 8;
    /// The space kept between an object and a text moved beside it.
    static constexpr int kGap = 2;

    /// Places the requests on a width x height map. The answer holds, for each request in
    /// turn, the box it takes, or an empty box when every place tried was taken. Among the
    /// places on the map a text takes the first one that covers no other solid object, else the
    /// first free one. A text whose
    /// object lies on the map is never left cut by the edge while a free place within the map
    /// exists; a text whose object is off the map is only tried where its layer puts it.
    /// Fixed requests take their place first, whatever they cover.
    const std::vector<TLabelBox>& Place(const std::vector<TLabelRequest>& requests, int width, int height);

    /// The order Place took the requests in (indices into its requests).
    const std::vector<uint32_t>& Order() const { return order_; }

    /// The places tried for a text of the preferred box's size, in order: the preferred box,
    /// then right of the anchor, left, above, below, and the four corners.
    static int Candidates(const TLabelBox& preferred, const TLabelBox& anchor, TLabelBox out[9]);

  private:
    static constexpr int kCell = 32;
    bool Free(const TLabelBox& b) const;
    /// b covers the anchor of a solid object other than own.
    bool CoversObject(const TLabelBox& b, const TLabelBox& own) const;
    /// A free place within the map up to r.Roam above or below r's preferred one (clear of
    /// other objects too when asked), kept in b; null when there is none.
    const TLabelBox* Roam(const TLabelRequest& r, bool clearOfObjects, TLabelBox& b) const;
    void Take(const TLabelBox& b);
    void CellRange(const TLabelBox& b, int& c0, int& c1, int& r0, int& r1) const;
    size_t Cell(int row, int col) const {
        return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col);
    }

    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    std::vector<std::vector<uint32_t>> cells_;  // per cell: indices into taken_
    std::vector<TLabelBox> taken_;
    std::vector<std::vector<uint32_t>> objectCells_;  // per cell: indices into objects_
    std::vector<TLabelBox> objects_;
    std::vector<TLabelBox> result_;
    std::vector<uint32_t> order_;
};

}  // namespace ov
