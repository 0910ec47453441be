#pragma once
// TMapPainter: draws the star map's scene into the map's back buffer as a sequence of layers
// on one canvas (TMapCanvas): star field, control regions, empire names, lines, then systems,
// points, units, markers and labels from far to near, transfer icons, the probe target, the
// origin marker and the text overlays. The facts of the turn the layers show are read from the
// records first (TMapFacts); sizes follow the zoom; the display options switch the layers and
// looks.

#include <QImage>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "config/MapOptions.h"
#include "game/Colors.h"
#include "game/Loc3D.h"
#include "scene/StackTable.h"
#include "scene/ThreeDScene.h"
#include "starmap/LabelsLayer.h"
#include "starmap/LinesLayer.h"
#include "starmap/MapCanvas.h"
#include "starmap/MapFacts.h"
#include "starmap/MapInputs.h"
#include "starmap/MapLabels.h"
#include "starmap/MapSizes.h"
#include "starmap/OverlaysLayer.h"
#include "starmap/PointsLayer.h"
#include "starmap/SpriteBank.h"
#include "starmap/SystemsLayer.h"
#include "starmap/UnitsLayer.h"

namespace ov {

class GameState;
class ThreeDScene;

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
    /// A scene of at least this many objects, or lines, is projected on two threads where there
    /// are two cores, and its control regions, lines and suns as points drawn by both, each into
    /// half the rows (below it a second thread costs more than it saves).
    size_t TwoThreadsFrom = 16384;

    /// The texts of the last paint: where each was drawn, and those left out for want of room.
    const TMapLabels& Labels() const { return labels_; }

  private:
    /// The scene's layers: the star field, then in the depth order of the current rotation the
    /// control regions, the empire names, the lines, and the objects far to near.
    void DrawScene(TMapFrame& f);
    void DrawObject(TMapFrame& f, uint8_t obType, int rec, int p);

    /// One object of the depth table as this frame sees it.
    struct ObjectOnScreen {  // 32 bytes: the walks read hundreds of thousands of them
        TLoc3D* Obj = nullptr;
        int32_t SX = 0, SY = 0;  // with Known: its TScreenPt
        int32_t Rec = 0;
        // A system with a control region near the map: its owner and the disc's radius.
        int32_t Player = 0, Ring = 0;
        uint8_t Type = stRemoved;
        bool Known = false;
        TScreenPt Pt() const { return {SX, SY, Known}; }
    };
    /// What the walks in depth order do with an object (bits of marks_).
    enum : uint8_t { kDraw = 1, kRegion = 2, kEmpireName = 4 };
    /// Projects every object of the depth table once, in the order the objects were made (so
    /// memory is read in order), writes the screen points of the systems (the pointer finds
    /// them there), and marks which objects each walk has to visit: what lies wholly off the
    /// map, or is switched off, is never touched again this frame. Only the objects marked get
    /// their record in screen_.
    /// A large scene is projected in two halves, the second on another thread; what only one
    /// thread may do (the scene's exact projection, for the few points the fast one cannot
    /// place) is done for those objects afterwards.
    void ProjectScene(TMapFrame& f, const StackTable& st);
    struct ProjectionPart;
    /// ProjectScene for the objects begin .. end of the depth table, found into part. Unless
    /// oneThread, an object that needs the scene's exact projection is left to part.Later.
    void ProjectObjects(TMapFrame& f, const StackTable& st, size_t begin, size_t end, ProjectionPart& part,
                        bool oneThread);
    /// The entries of the depth table that any walk visits, far to near (after ProjectScene).
    void ListVisited(const StackTable::Table& table);
    /// A walk in depth order: fn(object, depth) for each entry marked with bit. withObjects:
    /// fn reads the scene's objects too (they are fetched ahead).
    template <bool withObjects, typename Fn>
    void Walk(uint8_t bit, Fn fn);
    /// fn(frame) into the upper half of the rows on this thread and, at the same time, into the
    /// lower half on a second one (fn draws pixels only where the frame is PixelsOnly).
    template <typename Fn>
    void InRows(TMapFrame& f, Fn fn);
    /// The frame for the lower half of the rows, drawn on the second thread.
    TMapFrame RowsOnSide(const TMapFrame& f);
    /// The canvas draws into the rows [top, bottom) while this lives.
    struct RowsHere {
        TMapCanvas& c;
        RowsHere(TMapCanvas& canvas, int top, int bottom) : c(canvas) { c.Rows(top, bottom); }
        ~RowsHere() { c.AllRows(); }
        RowsHere(const RowsHere&) = delete;
        RowsHere& operator=(const RowsHere&) = delete;
    };

    GameState& g_;
    ThreeDScene& map_;
    const TMapOptions& opt_;
    const TMapInputs& in_;

    TMapCanvas canvas_;
    TMapCanvas sideCanvas_;  // rows of canvas_'s picture, drawn on the second thread
    TMapLabels labels_{canvas_};
    TMapFacts facts_;
    TPointsLayer points_;
    TSystemsLayer systems_;
    TSystemsLayer sideSystems_;  // the second thread's regions
    TUnitsLayer units_;
    TLinesLayer lines_;
    TLabelsLayer markers_;
    TOverlaysLayer overlays_;

    std::vector<ObjectOnScreen> screen_;  // by object id of the depth table
    std::vector<uint8_t> marks_;          // by object id
    struct Visited {
        uint32_t Id;
        uint8_t Pct, Marks;
    };
    std::vector<Visited> visited_;  // the marked entries of the depth table, far to near
    // The systems on the map that are nothing but a sun, in the order they were made.
    struct JustASun {
        uint32_t Id;
        TSystemsLayer::SunPoint Pt;
    };
    std::vector<JustASun> justSuns_;
    // One thread's share of ProjectScene: a batch (the points projected and the answers, and
    // where each object's own point and its region's ring point are among them), and what the
    // share found.
    static constexpr size_t kBatch = 256;  // objects, each with up to two points
    static constexpr uint16_t kNoSlot = 0xFFFF;
    struct Slots {
        TLoc3D* obj = nullptr;
        int32_t rec = 0;
        uint8_t type = stRemoved;
        uint16_t at = kNoSlot, ring = kNoSlot;
    };
    struct ProjectionPart {
        std::array<int32_t, 2 * kBatch> X{}, Y{}, Z{};
        std::array<TProjected, 2 * kBatch> Out{};
        std::array<Slots, kBatch> Slot{};
        std::vector<JustASun> Suns;
        std::vector<uint32_t> Later;  // ids left to the scene's exact projection
        int64_t SystemsOnMap = 0, MarkersOnMap = 0;
        int32_t LargestRing = 0;  // of the control regions marked
    };
    std::array<ProjectionPart, 2> parts_;
    std::vector<uint8_t> pctById_;  // the depth of each object in percent (ListVisited)
    std::vector<TSystemsLayer::SunPoint> sunPoints_;
};

}  // namespace ov
