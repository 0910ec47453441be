/*
 * Picks the scene's lines that the frame's options show, projects their ends in batches, draws
 * each line kind with its own pattern and caption, and moves commodity icons along transfer lines.
 * The calls must run in order: Project fills shown_, jumps_, endsLeft_ and circles_; Prepare
 * places the ends left over and fills jumpClass_; DrawShown reads both. DrawTransferIcons stands
 * apart. It projects its own ends and keeps each transfer's icon position in the line itself from
 * frame to frame.
 */
#include "starmap/LinesLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/MapOptions.h"
#include "game/Fields.h"  // Distance3D
#include "scene/ThreeDScene.h"

namespace ov {

namespace {

// Indexed by a transfer line's ObjType. Only 1 to 6 are ever looked up, so the empty first entry
// is never used.
const char* const kCommoditySprites[7] = {"",
                                          "commodity-credits",
                                          "commodity-metals",
                                          "commodity-fuel",
                                          "commodity-food",
                                          "commodity-soldiers",
                                          "commodity-colonists"};

/// The line's end points both outside the neighbourhood the map is limited to.
bool OutsideNeighborhood(const TMapFrame& f, const TLoc3D& p1, const TLoc3D& p2) {
    // A line with even one end inside the neighbourhood is kept; only when both ends lie outside
    // is it dropped.
    return f.In.NeighborhoodOnly && !p1.IsDataBitSet(dbNeighborhood) && !p2.IsDataBitSet(dbNeighborhood);
}

}  // namespace

void TLinesLayer::Project(const TMapFrame& f, bool oneThread) {
    // In batches: the ends of the lines shown are gathered, projected four at a time, then
    // written to the lines.
    const ThreeDScene::LineList& lines = f.Map.FLines;
    // One entry per line. The batch loop rewrites every entry, so nothing from an earlier frame
    // survives.
    shown_.resize(lines.size());
    endsLeft_.clear();
    jumps_.clear();
    circles_ = false;
    // A batch holds at most kBatch lines and so at most 2 * kBatch ends, which is what x_, y_, z_
    // and ends_ hold. For example, 300 lines run as 0..127, 128..255 and 256..299.
    for (size_t base = 0; base < lines.size(); base += kBatch) {
        const size_t end = std::min(lines.size(), base + kBatch);
        size_t count = 0;
        for (size_t i = base; i < end; ++i) {
            const TLine3D& line = *lines[i];
            shown_[i] = Shown(f, line) ? kShown : kHidden;
            if (shown_[i] == kHidden) continue;
            if (line.LineType == TLineType::NewJumpLine || line.LineType == TLineType::JumpLine)
                jumps_.push_back(static_cast<uint32_t>(i));
            circles_ |= line.LineType == TLineType::RangeCircles;
            // Ends go in pairs, Loc3D1 then Loc3D2. The second loop skips the same hidden lines,
            // so its k meets each pair at the same index.
            x_[count] = line.Loc3D1.X, y_[count] = line.Loc3D1.Y, z_[count] = line.Loc3D1.Z;
            x_[count + 1] = line.Loc3D2.X, y_[count + 1] = line.Loc3D2.Y, z_[count + 1] = line.Loc3D2.Z;
            count += 2;
        }
        if (f.View) {
            f.View->FastBatch(x_.data(), y_.data(), z_.data(), count, ends_.data());
        } else {
            for (size_t k = 0; k < count; ++k) ends_[k].Known = false;
        }
        const auto place = [](TLoc3D& p, const TProjected& at) {
            if (p.SX != at.SX || p.SY != at.SY) p.SX = at.SX, p.SY = at.SY;  // a still view writes nothing
        };
        for (size_t i = base, k = 0; i < end; ++i) {
            if (shown_[i] == kHidden) continue;
            TLine3D& line = *lines[i];
            const TProjected &e1 = ends_[k], &e2 = ends_[k + 1];
            k += 2;
            // Both ends must come from the fast batch; if either is unknown, both are projected
            // the exact way.
            if (e1.Known && e2.Known) {
                place(line.Loc3D1, e1);
                place(line.Loc3D2, e2);
            } else if (oneThread) {
                f.Project(line.Loc3D1);
                f.Project(line.Loc3D2);
            } else {
                // Left for Prepare, which runs on the map's own thread.
                endsLeft_.push_back(static_cast<uint32_t>(i));
            }
        }
    }
}

bool TLinesLayer::Prepare(TMapFrame& f) {
    const ThreeDScene::LineList& lines = f.Map.FLines;
    for (const uint32_t i : endsLeft_) {
        f.Project(lines[i]->Loc3D1);
        f.Project(lines[i]->Loc3D2);
    }
    // Only the entries of shown jumps are written. DrawLine reads the value only for the two jump
    // kinds.
    jumpClass_.resize(lines.size());
    for (const uint32_t i : jumps_) {
        const TLine3D& line = *lines[i];
        const TLoc3D &P1 = line.Loc3D1, &P2 = line.Loc3D2;
        // The galaxy length is rounded to a whole number and passed with the line's ID to the
        // frame's callback. Without a callback every jump gets class 1, which DrawLine draws as
        // style 4.
        const int length = RoundPx(Distance3D(P1.X, P1.Y, P1.Z, P2.X, P2.Y, P2.Z));
        jumpClass_[i] =
            static_cast<uint8_t>(f.In.JumpRangeClass ? f.In.JumpRangeClass(line.ID(), length) : 1);
    }
    // Any shown range circle makes the answer false, because circles go through Ellipse and so
    // need the canvas's painter.
    return !circles_;
}

void TLinesLayer::DrawShown(TMapFrame& f) const {
    const ThreeDScene::LineList& lines = f.Map.FLines;
    // Bounded by both sizes, so lines added to the scene after Project are not drawn.
    for (size_t i = 0; i < lines.size() && i < shown_.size(); ++i)
        if (shown_[i] != kHidden) DrawLine(f, *lines[i], jumpClass_[i]);
}

bool TLinesLayer::Shown(const TMapFrame& f, const TLine3D& line) {
    const TMapOptions& opt = f.Opt;
    // Cheap rejection of the kinds that draw nothing with the current options.
    switch (line.LineType) {
        case TLineType::BoundaryLine:
            return opt.ShowBorder && !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        case TLineType::NewMoveLine:
        case TLineType::MoveLine:
        case TLineType::NewJumpLine:
        case TLineType::JumpLine:
            return opt.ShowUnits && !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        case TLineType::BreadcrumbLine:
            return opt.ShowBreadcrumbs && !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        case TLineType::XFerLine:
            return opt.TransfersShowOneTime && !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        case TLineType::XFerLineRecur:
            return opt.TransfersShowRecurring && !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        case TLineType::SupplyLine:
            return opt.ShowSupplyLines && !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        case TLineType::RangeCircles:
            return !OutsideNeighborhood(f, line.Loc3D1, line.Loc3D2);
        default:
            return false;  // link lines and the two jump kinds that are never made
    }
}

void TLinesLayer::DrawLine(TMapFrame& f, const TLine3D& line, int jumpClass) {
    const TMapOptions& opt = f.Opt;
    const TLoc3D &P1 = line.Loc3D1, &P2 = line.Loc3D2;
    // The line's length in the galaxy, for the captions and the jump's colour.
    const auto length = [&P1, &P2] { return Distance3D(P1.X, P1.Y, P1.Z, P2.X, P2.Y, P2.Z); };
    const TLineType kind = line.LineType;
    TMapCanvas& c = f.Canvas;

    auto drawCaption = [&] {
        // Returns before any label is built, so a pixels-only frame adds nothing to f.Labels.
        if (f.PixelsOnly) return;
        char buf[48];
        // Two decimals: a length of 12.3456 reads "12.35"; snprintf cuts anything past the buffer.
        std::snprintf(buf, sizeof buf, "%.2f", length());
        TMapLabel l;
        l.Text = buf;
        l.Font = f.In.FontName, l.Size = 7;
        l.Boxed = true, l.BoxColor = clr::Black;
        l.Kind = TLabelKind::Line, l.Tier = label_tier::Line;
        // The caption is centred on the midpoint of the projected ends, with a 6 x 6 anchor around
        // that point.
        const int x = (P1.SX + P2.SX) / 2, y = (P1.SY + P2.SY) / 2;
        l.X = x, l.Y = y, l.CentreX = true, l.AlignY = TMapLabel::VAlign::Middle;
        l.Anchor = {x - 3, y - 3, 6, 6};
        f.Labels.Add(std::move(l));
    };

    switch (kind) {
        case TLineType::BoundaryLine:
            c.PlainLine(P1.SX, P1.SY, P2.SX - 1, P2.SY - 1, line.Color);
            if (!P1.Text.empty() && !f.PixelsOnly) {
                TMapLabel l;
                l.Text = P1.Text;
                l.Font = f.In.FontName, l.Size = 7;
                l.Color = line.Color;
                l.Boxed = true, l.BoxColor = clr::Black;
                l.Kind = TLabelKind::Line, l.Tier = label_tier::Line;
                l.X = P1.SX, l.Y = P1.SY;
                l.Anchor = {P1.SX - 3, P1.SY - 3, 6, 6};
                f.Labels.Add(std::move(l));
            }
            break;
        case TLineType::NewMoveLine:
        case TLineType::MoveLine:
            // Marching lines are walked from P2, so the moving pattern starts at that end;
            // f.AnimPhase shifts it each frame.
            c.MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, 2, f.AnimPhase);
            if (opt.ShowStatsUnitMoves) drawCaption();
            break;
        case TLineType::NewJumpLine:
        case TLineType::JumpLine: {
            // Class 1 or below gives style 4 (lime and green), class 2 gives style 5 (yellow), and
            // 3 or more gives style 6 (red).
            c.MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1,
                           jumpClass >= 3   ? 6
                           : jumpClass == 2 ? 5
                                            : 4,
                           f.AnimPhase);
            if (opt.ShowStatsUnitMoves) drawCaption();
            break;
        }
        case TLineType::BreadcrumbLine:
            // A breadcrumb whose two ends land on the same pixel draws nothing at all, not even
            // its end pixels.
            if (P1.SX == P2.SX && P1.SY == P2.SY) return;
            if (!opt.ShowLongBreadcrumbs && line.Color < 0x505051) return;
            c.DottedLine(P1.SX, P1.SY, P2.SX - 1, P2.SY - 1, line.Color, clr::Black);
            // The end pixels are set after the dotted line, so they overwrite its first pixel.
            c.PutPixel(P1.SX, P1.SY, clr::White);
            c.PutPixel(P2.SX, P2.SY, clr::White);
            break;
        case TLineType::XFerLine:
            if (opt.TransfersAnimateLines) {
                c.MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, 8, f.AnimPhase);
            } else {
                c.PlainLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, clr::Silver);
            }
            if (opt.ShowStatsSystemTransfers) drawCaption();
            break;
        case TLineType::XFerLineRecur:
            if (opt.TransfersAnimateLines) {
                // Style 9 has no case of its own in MarchingLine and takes its default blue, white
                // and grey.
                c.MarchingLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, 9, f.AnimPhase);
            } else {
                c.PlainLine(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, LightenColor(clr::Navy, 30));
            }
            if (opt.ShowStatsSystemTransfers) drawCaption();
            break;
        case TLineType::SupplyLine:
            c.DottedLine(P1.SX, P1.SY, P2.SX - 1, P2.SY - 1, line.Color, LightenColor(line.Color, 25));
            break;
        case TLineType::RangeCircles:
            c.SetPen(line.Color);
            c.SetBrush(clr::Black);
            // P1 and P2 are the circle's bounding corners. The black brush fills the inside, and
            // NoBrush afterwards keeps later shapes and TextOut boxes from being filled.
            c.Ellipse(P1.SX, P1.SY, P2.SX, P2.SY);
            c.NoBrush();
            break;
        default:
            break;
    }
}

void TLinesLayer::DrawTransferIcons(TMapFrame& f) {
    const TMapOptions& opt = f.Opt;
    // Icons need a font of at least 8, and at least one transfer kind turned on.
    if (!opt.TransfersShowObjects || f.Sizes.FontSz < 8) return;
    if (!opt.TransfersShowOneTime && !opt.TransfersShowRecurring) return;
    for (auto& lp : f.Map.FLines) {
        TLine3D& line = *lp;
        const bool oneTime = line.LineType == TLineType::XFerLine;
        if (!(oneTime ? opt.TransfersShowOneTime
                      : line.LineType == TLineType::XFerLineRecur && opt.TransfersShowRecurring))
            continue;
        TLoc3D &P1 = line.Loc3D1, &P2 = line.Loc3D2;
        if (OutsideNeighborhood(f, P1, P2)) continue;
        f.Project(P1);
        f.Project(P2);
        // Ends are projected here rather than taken from Project, and a transfer is skipped unless
        // both ends are on screen.
        if (!f.OnScreen(P1) || !f.OnScreen(P2)) continue;
        const double len = std::hypot(static_cast<double>(P1.SX - P2.SX), static_cast<double>(P1.SY - P2.SY));
        // The screen length in whole pixels, or 0 when the distance is not finite. Lines of 30
        // pixels or less get no icon.
        line.ScreenLen = std::isfinite(len) ? RoundPx(len) : 0;
        if (line.ScreenLen <= 30) continue;
        if (oneTime) {
            // A counter of -1 means the line has not started yet. A one-time transfer starts at a
            // random point within [0, ScreenLen - 1].
            if (line.LenCounter == -1)
                line.LenCounter = std::uniform_int_distribution<int>(0, line.ScreenLen - 1)(f.Random);
            line.LenCounter += 2;
            // Two pixels per frame, wrapping to 0. With ScreenLen 100, a counter of 99 becomes 101
            // and then 0.
            if (line.LenCounter > line.ScreenLen) line.LenCounter = 0;
        } else {
            // A recurring transfer runs from 20 * ObjType to ScreenLen plus that. For ObjType 3
            // and ScreenLen 100 the counter runs from 60 to 160, so number runs from 40 down past
            // zero; the icon is hidden while number is below 1.
            const int start = 20 * line.ObjType;
            if (line.LenCounter == -1) line.LenCounter = start;
            line.LenCounter += 2;
            if (line.LenCounter > line.ScreenLen + start) line.LenCounter = start;
        }
        const int number = line.ScreenLen - line.LenCounter;
        // The ObjType check also keeps the sprite table index within 1..6.
        if (number < 1 || line.ObjType < 1 || line.ObjType > 6) continue;
        std::string name = kCommoditySprites[line.ObjType];
        if (opt.AlternateIconSet) name += "-alt";
        TMapCanvas& c = f.Canvas;
        // The icon goes on the pixel whose 1-based walk step equals number, counted from P2. As
        // the counter grows, number falls and the icon moves toward P2. If number is past the last
        // pixel walked, nothing is drawn that frame.
        c.Walk(P2.SX, P2.SY, P1.SX - 1, P1.SY - 1, [&](int64_t k, int x, int y) {
            if (k + 1 == number) c.SpriteCentered(name, x, y, f.Sizes.CommoditySpriteSize);
        });
    }
}

}  // namespace ov
