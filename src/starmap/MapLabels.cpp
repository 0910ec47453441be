/*
 * Collects one frame's texts and either draws each as it arrives or keeps it, with its box, until
 * Finish. Finish asks the placer for places where no two texts overlap and draws those that got
 * one. Begin must open every frame; it clears the previous frame's texts, so the queries read only
 * what was kept since then. labels_ and boxes_ run in parallel by index, and dropped_ holds
 * indices into both. Font metrics are cached across frames.
 */
#include "starmap/MapLabels.h"

#include <algorithm>

namespace ov {

const char* LabelKindName(TLabelKind k) {
    switch (k) {
        case TLabelKind::System:
            return "system";
        case TLabelKind::Unit:
            return "unit";
        case TLabelKind::Marker:
            return "marker";
        case TLabelKind::Leader:
            return "leader";
        case TLabelKind::Label:
            return "label";
        case TLabelKind::Line:
            return "line";
        case TLabelKind::Point:
            return "point";
        case TLabelKind::Empire:
            return "empire";
        case TLabelKind::Number:
            return "number";
        case TLabelKind::Overlay:
            return "overlay";
    }
    // Reached only for a value outside the enumerators.
    return "label";
}

void TMapLabels::Begin(bool drawAtOnce) {
    atOnce_ = drawAtOnce;
    labels_.clear();
    boxes_.clear();
    dropped_.clear();
}

const QFontMetrics& TMapLabels::MetricsOf(const TMapLabel& l) {
    for (const Metrics& m : metrics_)
        if (m.Size == l.Size && m.Bold == l.Bold && m.Underline == l.Underline && m.Font == l.Font)
            return m.Fm;
    // The cache is emptied past 64 entries, and emplace_back may move its entries, so a returned
    // reference is good only until the next call.
    if (metrics_.size() > 64) metrics_.clear();
    return metrics_
        .emplace_back(Metrics{std::string(l.Font), l.Size, l.Bold, l.Underline,
                              QFontMetrics(TMapCanvas::MakeFont(l.Font, l.Size, l.Bold, l.Underline))})
        .Fm;
}

TLabelBox TMapLabels::BoxAt(const TMapLabel& l, int w, int h) {
    switch (l.Style) {
        // Shadowed grows the box one pixel right and down; Haloed grows it one pixel on every
        // side, so a 40×12 text at (10,20) covers (9,19) and is 42×14.
        case TMapLabel::Look::Shadowed:
            return {l.X, l.Y, w + 1, h + 1};
        case TMapLabel::Look::Haloed:
            return {l.X - 1, l.Y - 1, w + 2, h + 2};
        case TMapLabel::Look::Plain:
            break;
    }
    return {l.X, l.Y, w, h};
}

void TMapLabels::Add(TMapLabel&& l) {
    if (l.Text.empty()) return;
    const QFontMetrics& fm = MetricsOf(l);
    const int w = fm.horizontalAdvance(QString::fromStdString(l.Text)), h = fm.height();
    // Turns the alignment into a top-left corner: width 40, height 12, CentreX and Middle at
    // (100,50) give (80,44). The flags are then reset, so the placer's moves act on a plain
    // corner.
    if (l.CentreX) l.X -= w / 2;
    if (l.AlignY == TMapLabel::VAlign::Middle) l.Y -= h / 2;
    if (l.AlignY == TMapLabel::VAlign::Above) l.Y -= h;
    l.CentreX = false, l.AlignY = TMapLabel::VAlign::Top;
    const TLabelBox box = BoxAt(l, w, h);
    const TLabelBox map{0, 0, canvas_.Width(), canvas_.Height()};
    // Drawn even when it lies off the map, but kept for DrawnLabels only when its box touches the
    // map; Finish returns early in this mode, so nothing is drawn twice.
    if (atOnce_) {
        Draw(l);
        if (!box.Intersects(map)) return;
    } else if (!box.Intersects(map) && !l.Anchor.Intersects(map)) {
        return;
    }
    labels_.push_back(std::move(l));
    boxes_.push_back(box);
}

void TMapLabels::Finish() {
    if (atOnce_) return;
    // The last field is false for Line and Empire texts.
    requests_.resize(labels_.size());
    for (size_t i = 0; i < labels_.size(); ++i)
        requests_[i] = TLabelRequest{
            boxes_[i],       labels_[i].Anchor,
            labels_[i].Tier, labels_[i].Fixed,
            labels_[i].Roam, labels_[i].Kind != TLabelKind::Line && labels_[i].Kind != TLabelKind::Empire};
    const std::vector<TLabelBox>& places = placer_.Place(requests_, canvas_.Width(), canvas_.Height());
    canvas_.NoBrush();
    for (size_t i = 0; i < labels_.size(); ++i) {
        TMapLabel& l = labels_[i];
        const TLabelBox& to = places[i];
        if (to.Empty()) continue;
        // Moves the corner by as much as the placer moved the box, so the shadow copies move with
        // it; boxes_ then holds where the text was drawn.
        l.X += to.X - boxes_[i].X;
        l.Y += to.Y - boxes_[i].Y;
        boxes_[i] = to;
        Draw(l);
    }
    for (uint32_t i : placer_.Order())
        if (places[i].Empty()) {
            boxes_[i] = {};
            dropped_.push_back(i);
        }
}

void TMapLabels::Draw(const TMapLabel& l) {
    TMapCanvas& c = canvas_;
    c.SetFont(l.Font, l.Size, l.Bold, l.Underline);
    // Finish clears the brush before drawing, so a box's brush is reset after its text.
    if (l.Boxed) c.SetBrush(l.BoxColor);
    switch (l.Style) {
        case TMapLabel::Look::Plain:
            break;
        case TMapLabel::Look::Shadowed:
            // The shadow copies go first so that the text itself ends up on top.
            c.TextOut(l.X + 1, l.Y + 1, l.Text, l.Shadow);
            break;
        case TMapLabel::Look::Haloed:
            c.TextOut(l.X + 1, l.Y + 1, l.Text, l.Shadow);
            c.TextOut(l.X - 1, l.Y - 1, l.Text, l.Shadow);
            c.TextOut(l.X + 1, l.Y - 1, l.Text, l.Shadow);
            c.TextOut(l.X - 1, l.Y + 1, l.Text, l.Shadow);
            break;
    }
    c.TextOut(l.X, l.Y, l.Text, l.Color);
    if (l.Boxed) c.NoBrush();
}

std::vector<TMapLabels::Drawn> TMapLabels::DrawnLabels() const {
    std::vector<Drawn> out;
    for (size_t i = 0; i < labels_.size(); ++i)
        if (!boxes_[i].Empty()) out.push_back({boxes_[i], &labels_[i].Text, labels_[i].Kind});
    return out;
}

std::vector<TMapLabels::Dropped> TMapLabels::DroppedLabels() const {
    std::vector<Dropped> out;
    out.reserve(dropped_.size());
    for (uint32_t i : dropped_) out.push_back({labels_[i].Anchor, &labels_[i].Text});
    return out;
}

std::string TMapLabels::DroppedAt(int x, int y) const {
    std::string out;
    for (uint32_t i : dropped_) {
        const TLabelBox& a = labels_[i].Anchor;
        // The object's box is grown by two pixels on each side, so the pointer need not hit it
        // exactly.
        if (!TLabelBox{a.X - 2, a.Y - 2, a.W + 4, a.H + 4}.Contains(x, y)) continue;
        if (!out.empty()) out += '\n';
        out += labels_[i].Text;
    }
    return out;
}

}  // namespace ov
