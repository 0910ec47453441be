#pragma once
// TMapPainter: draws the star map's scene into the map's back buffer, layer by layer: star
// field, control regions, empire names, lines, then systems, points, units, markers and labels
// from far to near, transfer icons, the probe target, the origin marker and the text overlays.
// Sizes follow the zoom; the display options switch the layers and looks.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/MapOptions.h"
#include "starmap/Colors.h"
#include "starmap/Loc3D.h"
#include "starmap/MapSizes.h"
#include "starmap/SpriteBank.h"
#include "starmap/StackTable.h"

namespace ov {

class GameState;
class ThreeDScene;

/// Sprite of a unit type, empty when the type has none, and its size class.
const char* UnitSpriteName(int32_t unitType);
int UnitSpriteClass(int32_t unitType);

/// The main window's state that the map shows.
struct TMapInputs {
    /// 0 none, 1 commodities, 2 resources (production), 3 facilities; CycleType a type id.
    int32_t CycleCategory = 0, CycleType = 0;
    bool NeighborhoodOnly = false;
    /// While a probe, buoy or mine point is being aimed: the target (Size = range) and the
    /// selected unit's position.
    bool ProbeAiming = false;
    const TLoc3D* ProbeTarget = nullptr;
    int32_t CurrentLocX = 0, CurrentLocY = 0, CurrentLocZ = 0;
    /// While the program starts or a turn loads the map only shows its last picture.
    bool Loading = false;
    std::string OnlineStatus;
    bool OrdersSent = false;
    /// A fourth line under the submitted line (the orders changed since they were sent); empty:
    /// none.
    std::string OrdersNote;
    /// The map's font (labels).
    std::string FontName = "Tahoma";
    /// Jump class 1..3 of a jump of the unit over that distance; class 1 when not set.
    std::function<int(int32_t UID, int32_t distance)> JumpRangeClass;
    /// Debug texts: the desktop and work-area rectangles and the monitor count.
    std::string DesktopRect, WorkAreaRect;
    int MonitorCount = 1;
};

/// Filled ellipses without an outline, pixel for pixel as the map's QPainter fills
/// QRectF(l, t, w, h) with a solid brush, kept per size as the spans of each row. Filling the
/// spans costs a fraction of a QPainter ellipse; the map has one per owned system.
class TDiscStamps {
public:
    /// Fills the ellipse in argb (opaque). False, with nothing drawn, when the ellipse is too
    /// large or too near the canvas's edge for a stamp: QPainter has to draw it.
    bool Fill(uchar* bits, qsizetype bytesPerLine, int width, int height, int l, int t, int w, int h, uint32_t argb);

private:
    struct Span {
        int dy, x0, x1;  // row and columns [x0, x1) from the rectangle's top-left corner
    };
    struct Stamp {
        bool ok = false;
        std::vector<Span> spans;
    };
    static Stamp Make(int w, int h);
    std::unordered_map<uint32_t, Stamp> stamps_;
};

class TMapPainter {
public:
    TMapPainter(GameState& g, const TMapOptions& options, const TMapInputs& inputs, TSpriteBank& bank);

    /// What went wrong in a paint; empty when nothing did.
    struct Errors {
        std::string Layers;  ///< an error while drawing the layers (the rest was skipped)
        std::string Icons;   ///< an error while drawing the transfer icons ("DrawLines: " ...)
    };

    /// Draws the whole map into back (ARGB32 premultiplied, the map's size). While Loading
    /// nothing is drawn. Errors are caught and returned; the overlays are drawn regardless.
    Errors Paint(QImage& back);

    /// Advanced by one at the start of every paint (0..3): the marching patterns move.
    int AnimPhase = 0;
    bool BlinkSlow = false, BlinkFlash = false;
    TMapSizes Sizes;
    TColor BackColor = 0x000000;
    /// Source of the random pixels of minefields and the start of one-time transfer icons.
    std::mt19937 Random{12345};

private:
    struct UnitStack {
        int n = 0;
        int first = -1;
        int selected = -1;
    };

    // Layers.
    void DrawLayers();
    void DrawPointLabel(TLoc3D& pt);
    /// True when the region set the brush (to brush).
    bool DrawControlRegion(int rec, int p, TColor& brush);
    void Prefetch(const StackTable& st, const std::vector<uint32_t>& order, size_t i) const;
    const std::vector<std::unique_ptr<TLoc3D>>* ListOf(const StackObject& o) const;
    static constexpr size_t kAhead = 8;
    void DrawLines();
    void DrawLine(TLine3D& line);
    void DrawObject(uint8_t obType, int rec, int p);
    void DrawSystem(int rec, int p);
    void DrawPoint(int rec, int p);
    void DrawUnit(int rec, int p);
    void DrawMarker(int rec, int p);
    void DrawLabel(int rec, int p);
    void DrawTransferIcons();
    void DrawProbeTarget();
    void DrawOrigin();
    void DrawCycleCaption();
    void DrawOverlays();
    void DrawMinefield(TLoc3D& pt, bool dotted, bool unit);

    // Canvas helpers.
    /// DrawSprite and DrawGlow through a lookup without text keys; nothing for rectangles
    /// wholly off the canvas.
    void Sprite(const char* name, const TRect& r, double alpha, TColor tint);
    void Glow(const TRect& r, TColor colour, int strength);
    TColor RegionColor(TColor empire, int q);
    void PutPixel(int x, int y, TColor c);
    void PutBlock(int x, int y, TColor c);  // 2 x 2
    void PlainLine(int x1, int y1, int x2, int y2, TColor c);
    void DottedLine(int x1, int y1, int x2, int y2, TColor on, TColor off);
    void MarchingLine(int x1, int y1, int x2, int y2, int style);
    void Ellipse(int l, int t, int r, int b);
    void SetPen(TColor c, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void NoPen();
    void SetBrush(TColor c);
    void NoBrush();
    void SetFont(const std::string& name, int size, bool bold = false, bool underline = false);
    /// Text with its top-left corner at (x, y); on a box of the brush colour when the brush is
    /// solid.
    void TextOut(int x, int y, const std::string& text, TColor c);
    int TextWidth(const std::string& text);
    int TextHeight();
    int RingRadius(const TLoc3D& pt, int32_t range);
    bool OnScreen(const TLoc3D& pt) const;
    bool FailsNeighborhood(const TLoc3D& pt) const;
    bool Own(const TLoc3D& pt) const;
    const UnitStack& StackAt(const TLoc3D& u);

    GameState& g_;
    ThreeDScene& map_;
    const TMapOptions& opt_;
    const TMapInputs& in_;
    TSpriteBank& bank_;

    QImage* back_ = nullptr;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    QPainter* qp_ = nullptr;
    /// The picture's size in map pixels; each is dpr_ x dpr_ pixels of the image (a 2x screen).
    int width_ = 0, height_ = 0;
    int dpr_ = 1;
    float s_ = 1;
    bool brushSolid_ = false;
    TColor brushColor_ = 0;
    std::unordered_map<Place3, UnitStack, Place3Hash> stacks_;
    bool stacksBuilt_ = false;

    // Bitmaps of the bank by (name, width, height, tint, alpha percent or glow strength), valid
    // while the bank's cache is not emptied.
    struct BitmapKey {
        const char* name;  // null for glows
        int w, h;
        TColor colour;
        int level;
        bool operator==(const BitmapKey&) const = default;
    };
    struct BitmapKeyHash {
        size_t operator()(const BitmapKey& k) const;
    };
    std::unordered_map<BitmapKey, const QImage*, BitmapKeyHash> bitmaps_;
    uint64_t bitmapsClears_ = 0;
    const QImage* Bitmap(const BitmapKey& key, double alpha);
    TDiscStamps discs_;
    std::unordered_map<uint64_t, TColor> regionColors_;
};

}  // namespace ov
