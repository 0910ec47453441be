/*
 * Places the map's texts so they do not overlap one another and, where possible, do not cover
 * other objects. Place lays a grid of kCell-sized cells over the picture, and each cell lists
 * indices into taken_ (texts already placed) and objects_ (the anchors of solid texts), so Free
 * and CoversObject only test boxes in the cells a box touches. Requests are handled fixed ones
 * first, then tier by tier. Each takes the first box that passes a row of ever looser tests, and
 * Take records it before the next request is tried. The result keeps the requests' order and holds
 * a default box where no place was found.
 */
#include "starmap/LabelPlacer.h"

#include <algorithm>

namespace ov {

// The preferred box first, then boxes right, left, above and below the anchor, centred on it and
// kGap away, then the four corner places. For example, with anchor {100,100,10,10} and a 40x12
// text, cy is 105, so the right place is {a.Right()+kGap, 99, 40, 12}.
int TLabelPlacer::Candidates(const TLabelBox& p, const TLabelBox& a, TLabelBox out[9]) {
    const int w = p.W, h = p.H, g = kGap;
    const int cx = a.X + a.W / 2, cy = a.Y + a.H / 2;
    const int right = a.Right() + g, left = a.X - g - w;
    out[0] = p;
    out[1] = {right, cy - h / 2, w, h};
    out[2] = {left, cy - h / 2, w, h};
    out[3] = {cx - w / 2, a.Y - g - h, w, h};
    out[4] = {cx - w / 2, a.Bottom() + g, w, h};
    out[5] = {right, a.Y - h, w, h};
    out[6] = {left, a.Y - h, w, h};
    out[7] = {right, a.Bottom(), w, h};
    out[8] = {left, a.Bottom(), w, h};
    return 9;
}

// Boxes reaching past the map clamp to its edge cells. The -1 keeps a box whose Right() or
// Bottom() falls on a cell border from counting the next cell.
void TLabelPlacer::CellRange(const TLabelBox& b, int& c0, int& c1, int& r0, int& r1) const {
    c0 = std::clamp(b.X / kCell, 0, cols_ - 1);
    c1 = std::clamp((b.Right() - 1) / kCell, 0, cols_ - 1);
    r0 = std::clamp(b.Y / kCell, 0, rows_ - 1);
    r1 = std::clamp((b.Bottom() - 1) / kCell, 0, rows_ - 1);
}

bool TLabelPlacer::Free(const TLabelBox& b) const {
    int c0, c1, r0, r1;
    CellRange(b, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (uint32_t i : cells_[Cell(r, c)])
                if (taken_[i].Intersects(b)) return false;
    return true;
}

// own, the request's anchor, is skipped, so a text may lie over its own object.
bool TLabelPlacer::CoversObject(const TLabelBox& b, const TLabelBox& own) const {
    int c0, c1, r0, r1;
    CellRange(b, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (uint32_t i : objectCells_[Cell(r, c)])
                if (objects_[i].Intersects(b) && !(objects_[i] == own)) return true;
    return false;
}

// The index goes into every cell the box touches, so Free finds it from any of them.
void TLabelPlacer::Take(const TLabelBox& b) {
    const auto index = static_cast<uint32_t>(taken_.size());
    taken_.push_back(b);
    int c0, c1, r0, r1;
    CellRange(b, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[Cell(r, c)].push_back(index);
}

// Tries rows H, 2H, and so on up to r.Roam, each row above and then below, with five horizontal
// shifts per row. For W 40, H 12 and Roam 30 that is twenty boxes. The returned pointer is to b,
// so it lives only as long as the caller's box.
const TLabelBox* TLabelPlacer::Roam(const TLabelRequest& r, bool clearOfObjects, TLabelBox& b) const {
    const TLabelBox& p = r.Preferred;
    const int dxs[5] = {0, -p.W / 2, p.W / 2, -p.W, p.W};
    for (int dy = p.H; dy <= r.Roam; dy += p.H)
        for (int sign : {-1, 1})
            for (int dx : dxs) {
                b = {p.X + dx, p.Y + sign * dy, p.W, p.H};
                if (b.Within(width_, height_) && Free(b) && !(clearOfObjects && CoversObject(b, r.Anchor)))
                    return &b;
            }
    return nullptr;
}

const std::vector<TLabelBox>& TLabelPlacer::Place(const std::vector<TLabelRequest>& requests, int width,
                                                  int height) {
    // At least 1x1, so the grid has a cell and CellRange's clamps have a valid range.
    width_ = std::max(width, 1), height_ = std::max(height, 1);
    cols_ = (width_ + kCell - 1) / kCell, rows_ = (height_ + kCell - 1) / kCell;
    cells_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
    for (auto& cell : cells_) cell.clear();
    taken_.clear();
    result_.assign(requests.size(), TLabelBox{});
    objectCells_.resize(cells_.size());
    for (auto& cell : objectCells_) cell.clear();
    objects_.clear();
    for (const TLabelRequest& r : requests) {
        if (r.Fixed || !r.Solid || r.Anchor.Empty() || !r.Anchor.Intersects({0, 0, width_, height_}))
            continue;
        // Only the previous anchor is compared, so a repeated anchor is skipped only when its
        // requests are adjacent.
        if (!objects_.empty() && objects_.back() == r.Anchor) continue;  // a second text of the same object
        const auto index = static_cast<uint32_t>(objects_.size());
        objects_.push_back(r.Anchor);
        int c0, c1, r0, r1;
        CellRange(r.Anchor, c0, c1, r0, r1);
        for (int row = r0; row <= r1; ++row)
            for (int c = c0; c <= c1; ++c) objectCells_[Cell(row, c)].push_back(index);
    }

    // Fixed texts first, then tier by tier, each tier from its last request back.
    order_.clear();
    order_.reserve(requests.size());
    // Counting sort: bucket 0 holds the fixed texts and bucket t+1 holds tier t, with tiers from
    // kTiers-1 up sharing the last bucket. Requests fixed, tier 0, tier 1, tier 0 give counts 1,
    // 2, 1 and starts 0, 1, 3, and the backward fill yields the order 0, 3, 1, 2.
    size_t counts[kTiers + 1] = {};
    for (const TLabelRequest& r : requests) ++counts[r.Fixed ? 0 : 1 + std::min<int>(r.Tier, kTiers - 1)];
    size_t starts[kTiers + 1] = {};
    for (int t = 1; t <= kTiers; ++t) starts[t] = starts[t - 1] + counts[t - 1];
    order_.resize(requests.size());
    for (size_t i = requests.size(); i-- > 0;) {
        const TLabelRequest& r = requests[i];
        order_[starts[r.Fixed ? 0 : 1 + std::min<int>(r.Tier, kTiers - 1)]++] = static_cast<uint32_t>(i);
    }

    for (uint32_t i : order_) {
        const TLabelRequest& r = requests[i];
        if (r.Preferred.Empty()) continue;
        // Fixed texts are taken as asked, even over other texts; being taken first, they block all
        // later ones.
        if (r.Fixed) {
            Take(r.Preferred);
            result_[i] = r.Preferred;
            continue;
        }
        const int cx = r.Anchor.X + r.Anchor.W / 2, cy = r.Anchor.Y + r.Anchor.H / 2;
        if (cx < 0 || cx > width_ || cy < 0 || cy > height_) {
            // An object off the map: its text where the layer puts it, or nowhere.
            if (Free(r.Preferred)) Take(result_[i] = r.Preferred);
            continue;
        }
        TLabelBox places[9];
        const int n = Candidates(r.Preferred, r.Anchor, places);
        const TLabelBox* found = nullptr;
        // Each pass is looser than the one before: first inside, free and clear of other objects;
        // then roaming clear of objects; then inside and free only.
        for (int k = 0; k < n && !found; ++k)
            if (places[k].Within(width_, height_) && Free(places[k]) && !CoversObject(places[k], r.Anchor))
                found = &places[k];
        TLabelBox roamed;
        if (!found && r.Roam > 0) found = Roam(r, true, roamed);
        for (int k = 0; k < n && !found; ++k)
            if (places[k].Within(width_, height_) && Free(places[k])) found = &places[k];
        // Then the same places moved in from the edges.
        for (int k = 0; k < n && !found; ++k) {
            TLabelBox& b = places[k];
            if (b.Within(width_, height_)) continue;  // tried already
            // Moved just inside the map; a box wider than the map starts at 0.
            b.X = std::max(std::min(b.X, width_ - b.W), 0);
            b.Y = std::max(std::min(b.Y, height_ - b.H), 0);
            if (Free(b)) found = &b;
        }
        // Last, roaming that may cover objects; when this fails too, the request keeps its default
        // box.
        if (!found && r.Roam > 0) found = Roam(r, false, roamed);
        if (found) Take(result_[i] = *found);
    }
    return result_;
}

}  // namespace ov
