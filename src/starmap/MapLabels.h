#pragma once
// TMapLabels: the map's texts of one frame. The layers hand every text to it rather than to the
// canvas: with "Draw every label" on it draws each at once where its layer puts it; otherwise it
// keeps them, and at the end of the frame places them so that no two overlap (TLabelPlacer) and
// draws those that found a place. It remembers what it drew (for --label-boxes) and which texts
// found no place, with their objects, so the map can show them when the pointer is over the
// object.

#include <QFont>
#include <QFontMetrics>
#include <string>
#include <string_view>
#include <vector>

#include "game/Colors.h"
#include "starmap/LabelPlacer.h"
#include "starmap/MapCanvas.h"

namespace ov {

/// What a text names; the order is no priority.
enum class TLabelKind : uint8_t { System, Unit, Marker, Leader, Label, Line, Point, Empire, Number, Overlay };

/// The kind's name in the label boxes file: "system", "unit", ...
const char* LabelKindName(TLabelKind k);

/// Priorities of the map's texts, first placed first.
namespace label_tier {
constexpr uint8_t Selected = 0;  ///< the selected objects
constexpr uint8_t Own = 1;       ///< the player's objects
constexpr uint8_t Named = 2;     ///< other named objects
constexpr uint8_t Line = 3;      ///< captions of lines (distances)
constexpr uint8_t Empire = 4;    ///< empire names
}  // namespace label_tier

/// One text on the map.
struct TMapLabel {
    /// How the text is written: plain; over a copy one pixel right and down in Shadow; or over
    /// four copies in Shadow one pixel off each diagonal (empire names).
    enum class Look : uint8_t { Plain, Shadowed, Haloed };

    std::string Text;
    std::string_view Font;  // must outlive the frame
    int Size = 8;
    bool Bold = false, Underline = false;
    TColor Color = clr::White;
    Look Style = Look::Plain;
    TColor Shadow = clr::Black;
    /// On a filled box of BoxColor.
    bool Boxed = false;
    TColor BoxColor = clr::Black;
    TLabelKind Kind = TLabelKind::Label;
    uint8_t Tier = label_tier::Named;
    /// Stays where its layer puts it and is always drawn (the overlay texts).
    bool Fixed = false;
    /// How far up or down the text may go for room when no place beside its object is free.
    int Roam = 0;
    /// Where the layer writes the text: its top-left corner, less half the text's width when
    /// CentreX, less half its height (Middle) or all of it (Above) by AlignY.
    int X = 0, Y = 0;
    bool CentreX = false;
    enum class VAlign : uint8_t { Top, Middle, Above } AlignY = VAlign::Top;
    /// The object it names.
    TLabelBox Anchor;
};

class TMapLabels {
  public:
    explicit TMapLabels(TMapCanvas& canvas) : canvas_(canvas) {}

    /// Starts a frame. drawAtOnce: every text is drawn when it is added, as its layer places
    /// it; else the texts wait for Finish.
    void Begin(bool drawAtOnce);
    /// Draws the text now or keeps it for Finish. Texts that would lie wholly off the map are
    /// dropped unseen.
    void Add(TMapLabel&& label);
    /// Places the kept texts and draws those that found a place, in the order they were added.
    void Finish();

    /// A text drawn in the last frame: its box in map pixels (shadows included).
    struct Drawn {
        TLabelBox Box;
        const std::string* Text;
        TLabelKind Kind;
    };
    /// Every text the last frame drew.
    std::vector<Drawn> DrawnLabels() const;
    /// The texts of the last frame that found no place and whose object's box (grown by two
    /// pixels) holds (x, y), one per line in priority order; empty when there is none.
    std::string DroppedAt(int x, int y) const;
    /// A text the last frame left out for want of room, and the box of its object.
    struct Dropped {
        TLabelBox Anchor;
        const std::string* Text;
    };
    /// The texts the last frame left out, in priority order.
    std::vector<Dropped> DroppedLabels() const;

  private:
    struct Metrics {
        std::string Font;
        int Size;
        bool Bold, Underline;
        QFontMetrics Fm;
    };
    const QFontMetrics& MetricsOf(const TMapLabel& l);
    /// The box the text covers when its corner is at (X, Y), and back.
    static TLabelBox BoxAt(const TMapLabel& l, int w, int h);
    void Draw(const TMapLabel& l);

    TMapCanvas& canvas_;
    bool atOnce_ = false;
    std::vector<TMapLabel> labels_;
    std::vector<TLabelBox> boxes_;  // each label's box where its layer puts it, then where drawn
    std::vector<uint32_t> dropped_;
    std::vector<TLabelRequest> requests_;
    std::vector<Metrics> metrics_;
    TLabelPlacer placer_;
};

}  // namespace ov
