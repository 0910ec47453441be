#pragma once
// The star map's scene: the six ordered lists of points and lines, the view (rotational centre,
// observation point, extents, zoom, screen centre, rotation index), the 180 rotation matrices,
// the projection of galaxy points to screen pixels, the rocking rotation, and the depth order
// for every rotation. No drawing: the map widget paints this scene.
//
// Units: galaxy coordinates are signed 32-bit integers; screen coordinates are pixels of the
// map, X to the right, Y downward; galaxy +Y is drawn downward. Rotation index XRot is 1..180,
// the rotation about the vertical axis by 2 * XRot degrees.

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/CellTable.h"
#include "game/Loc3D.h"
#include "scene/SceneList.h"
#include "scene/StackTable.h"

namespace ov {

/// 4 x 4 single-precision matrix, element (r, c) at [r * 4 + c].
using Matrix4 = std::array<float, 16>;

class ThreeDScene;
class TProjection;

/// What TProjection::Fast answers for one point of a batch.
struct TProjected {
    int32_t SX = 0, SY = 0;
    double PixelsPerUnit = 0;
    bool Known = false;  ///< false: only ThreeDScene::Transform can tell (SX, SY unset)
};

namespace detail {
void FastBatchAvx2(const TProjection& p, const int32_t* X, const int32_t* Y, const int32_t* Z, size_t n,
                   TProjected* out);
}

/// The projection of one view (centre, eye, zoom, rotation, screen centre), taken once so that
/// many points can be projected quickly. Fast answers exactly what ThreeDScene::Transform
/// writes: it computes in double precision and answers only when the result cannot differ
/// from Transform's extended precision (a pixel edge, the eye's plane and overflow are left to
/// Transform); the view must not change while it is used.
class TProjection {
  public:
    explicit TProjection(const ThreeDScene& m);
    /// The screen point of the galaxy point (X, Y, Z) in sx, sy (sx kBehindEye behind the eye);
    /// false, with sx and sy unset, when only Transform can tell.
    bool Fast(int32_t X, int32_t Y, int32_t Z, int32_t& sx, int32_t& sy) const {
        double unused = 0;
        return Fast(X, Y, Z, sx, sy, unused);
    }
    /// Fast, and in pixelsPerUnit how many pixels one galaxy unit up or down measures at the
    /// point (the perspective at its depth; rings of range R there are about R times that).
    bool Fast(int32_t X, int32_t Y, int32_t Z, int32_t& sx, int32_t& sy, double& pixelsPerUnit) const {
        const double dx = static_cast<double>(X - cx_), dy = static_cast<double>(Y - cy_),
                     dz = static_cast<double>(Z - cz_);
        double xT, yT, zT;
        if (turnsAboutY_) {
            // The terms of the matrix's zeros add exact zeros: the same values as below.
            xT = (dx * m0_ + dz * m8_) * s_;
            yT = dy * s_;
            zT = (dx * m2_ + dz * m10_) * s_;
        } else {
            xT = (dx * m0_ + dy * m4_ + dz * m8_ + m12_) * s_;
            yT = (dx * m1_ + dy * m5_ + dz * m9_ + m13_) * s_;
            zT = (dx * m2_ + dy * m6_ + dz * m10_ + m14_) * s_;
        }
        return Finish(dx, dy, dz, xT, yT, zT, sx, sy, pixelsPerUnit);
    }
    /// Fast for the n points (X[i], Y[i], Z[i]), into out[i]: the same answers, four at a time
    /// where the processor can.
    void FastBatch(const int32_t* X, const int32_t* Y, const int32_t* Z, size_t n, TProjected* out) const;

  private:
    friend void detail::FastBatchAvx2(const TProjection& p, const int32_t* X, const int32_t* Y,
                                      const int32_t* Z, size_t n, TProjected* out);
    /// The perspective divide and the truncation to pixels, with the test of whether the
    /// double precision result can be trusted.
    bool Finish(double dx, double dy, double dz, double xT, double yT, double zT, int32_t& sx, int32_t& sy,
                double& pixelsPerUnit) const {
        // The differences are exact in double; the products of the single-precision matrix and
        // zoom are near exact, and every later step loses at most a few units in the last place
        // of the sizes involved. The bound below allows thousands of times more, scaled by how
        // much the perspective divide can magnify an error; a result that lies closer than that
        // to a pixel edge (or to the eye's plane) goes to Transform.
        const double depth = oz_ - zT;
        const double ad = std::fabs(depth);
        if (!(ad >= 1.0)) return false;  // also not finite
        const double inv = 1.0 / depth;
        const double px = xT + zT * (xT - ox_) * inv;
        const double py = yT + zT * (yT - oy_) * inv;
        const double inputs = (std::fabs(dx) + std::fabs(dy) + std::fabs(dz) + 1.0) * (std::fabs(s_) + 1.0);
        const double magnify =
            1.0 +
            (std::fabs(zT) + std::fabs(oz_) + std::fabs(xT - ox_) + std::fabs(yT - oy_)) * std::fabs(inv);
        const double err = 1e-12 * (inputs + absObs_) * magnify * magnify;
        if (!(err < 0.25) || !(std::fabs(px) < 1e9) || !(std::fabs(py) < 1e9)) return false;
        // Truncation toward zero by conversion (the values are well within 64 bits).
        const auto tx = static_cast<int64_t>(px - err), ty = static_cast<int64_t>(py - err);
        if (tx != static_cast<int64_t>(px + err) || ty != static_cast<int64_t>(py + err)) return false;
        const int64_t x = tx + locX_, y = ty + locY_;
        if (x > INT32_MAX || x < -INT32_MAX || y > INT32_MAX || y < -INT32_MAX) return false;
        sx = zT > oz_ ? kBehindEye : static_cast<int32_t>(x);
        sy = static_cast<int32_t>(y);
        // y' = yT + zT (yT - oy) / depth = (yT oz - zT oy) / depth, and yT grows by s a unit.
        pixelsPerUnit = std::fabs(s_ * m5_ * oz_ * inv);
        return true;
    }

    double m0_, m1_, m2_, m4_, m5_, m6_, m8_, m9_, m10_, m12_, m13_, m14_;
    double s_, ox_, oy_, oz_, absObs_;
    int64_t cx_, cy_, cz_;
    int32_t locX_, locY_;
    bool turnsAboutY_;  // the matrix is a turn about the vertical axis (every Model is)
};

class ThreeDScene {
  public:
    /// The lists keep their objects in the order they were made, each in place until it is
    /// erased (SceneList); they read like vectors of unique_ptr.
    using PointList = SceneList<TLoc3D>;
    using LineList = SceneList<TLine3D>;

    ThreeDScene();

    // The scene. Index i of FSystems pairs with line i of the system records, index i of FUnits
    // with line i of the unit records. Deleted points stay in their list with kind ptNone.
    PointList FPoints, FLabels, FSystems, FUnits, FMarkers;
    LineList FLines;

    // The view.
    TLoc3D FCen{0, 0, 0, "", 0, 0, 0, 0, TPointType::ptGeneric};
    TLoc3D FObs{0, 0, 200, "", 0, 0, 0, 0, TPointType::ptGeneric};
    TLoc3D FMax{100, 100, 100, "", 0, 0, 0, 0, TPointType::ptGeneric};
    TLoc3D FMin{-100, -100, -100, "", 0, 0, 0, 0, TPointType::ptGeneric};
    TLoc3D Anchor{0, 0, 0, "", 0, 0, 0, 0, TPointType::ptGeneric};
    int32_t FLocX = 0, FLocY = 0;
    float FScale = 5;
    int32_t FSpeed = 2;
    int32_t FInterval = 100;
    bool FActive = false;
    TColor FBackColor = 0xF0F0F0;
    int32_t XRot = 1;
    int32_t RotationStep = -1;
    int32_t SwayCounter = 1;
    /// Commodity shown by the map's goods overlay.
    int32_t ShownCommodity = 0;
    /// The "Debug Mode" option: location labels carry their coordinates.
    bool DebugMode = false;

    StackTable Stack;

    /// Called whenever an operation asks for a repaint (the widget repaints then).
    std::function<void()> OnPaint;
    /// Receives one line for every projection that could not be computed (default: appended to
    /// OVError.txt, AppendErrorLine).
    std::function<void(const std::string&)> OnProjectionError;

    /// The rotation matrix of index 1..180.
    static const Matrix4& Model(int index);

    // Scene building.
    void AddPoint(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz, int32_t Plr,
                  TPointType Typ);
    void AddLabel(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz, int32_t Ident);
    void AddSystem(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz, int32_t Ident,
                   int32_t Plr, TPointType PtType);
    void AddUnit(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz, int32_t Ident,
                 int32_t Plr);
    /// Sz is ignored: the marker's Size is its stack position among the live markers at that
    /// exact place, its ID the number of live non-leader markers there.
    void AddMarker(int32_t X1, int32_t Y1, int32_t Z1, std::string Txt, TColor Clr, int32_t Sz, int32_t Plr,
                   TPointType Typ);
    TLine3D& AddLine(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2, int32_t ID,
                     TColor Clr, TLineType Typ, std::string Txt, int32_t ObjTyp);
    void UpdateMarkersAt(int32_t X1, int32_t Y1, int32_t Z1);
    void PutLineBetween(int A, int B);
    void CreateIntersectingGrid(int32_t X, int32_t Y, int32_t Z);
    /// Most supply lines one turn gets. Far above what a turn at the game's limits has (a few
    /// thousand), low enough that a report packed with systems still loads in well under a
    /// second and some 70 MB of lines.
    static constexpr size_t kMaxSupplyLines = 250000;
    /// Supply lines between systems of one owner (1..900) at most 40 apart, in system order (by
    /// the first system, then the second); supplyEligible[i] tells whether system i takes part.
    /// Returns false when more pairs qualify than kMaxSupplyLines: that many lines are made
    /// then, the same ones on every load of the report.
    bool CreateSupplyLines(const std::vector<bool>& supplyEligible);
    void CreateBoundaryLines();

    // Scene editing.
    void DeleteLines(TLineType LT);
    /// Deletes every line of kind LT that belongs to object ID.
    void DeleteLinesOf(TLineType LT, int32_t ID);
    void DeleteSpecificLine(TLineType LType, int32_t ID, int32_t DestX, int32_t DestY, int32_t DestZ);
    void DeleteSpecificPoint(TPointType PType, int32_t DestX, int32_t DestY, int32_t DestZ);
    void DeleteSpecificMarker(int32_t DestX, int32_t DestY, int32_t DestZ, const std::string& Text);
    void UpdateMoveLines();
    void UpdateJumpLines();
    void UpdateLinkLines();
    void Reset();
    /// Empties only the systems (with their lookups), or only the units.
    void ClearSystems();
    void ClearUnits();
    void SetNeighborhoodFlags(int32_t X1, int32_t Y1, int32_t Z1, double Limit);

    // Lookups (first match in list order).
    int FindSystemRecByID(int32_t SID) const;
    int FindUnitRecByID(int32_t UID) const;
    TLoc3D* FindSystemObj(int32_t SID) const;
    TLoc3D* FindUnitObj(int32_t UID) const;
    TLoc3D* FindSystemIDHere(const TLoc3D& U3D) const;
    /// Id of the first shown system at exactly (X, Y, Z); 0 when none.
    int32_t FindSystemAtXYZ(int32_t X, int32_t Y, int32_t Z) const;
    /// Label of the last shown system at exactly that place, "???" when none (with the
    /// coordinates in front in debug mode).
    std::string LocLabel(int32_t x1, int32_t y1, int32_t z1) const;

    // View.
    void SetLocX(int32_t v);
    void SetLocY(int32_t v);
    void SetMax(const TLoc3D& v);
    void SetMin(const TLoc3D& v);
    void SetObservationPoint(const TLoc3D& v);
    void SetRotationalCenter(const TLoc3D& v);
    void SetScale(float v);
    void SetSpeed(int32_t v);
    void SetInterval(int32_t v) { FInterval = v < 1 ? 1 : v; }
    void SetActive(bool v) { FActive = v; }
    void SetCenterLocAt(int32_t TheX, int32_t TheY, int32_t TheZ);
    void SetObsPtLocAt(int32_t TheX, int32_t TheY, int32_t TheZ);
    /// Uses lastScale when it is not 0, else a scale fitted to the extents.
    void SetDefaultScale(float lastScale);
    /// Screen centre from the map's size (width div 2, height div 2).
    void ResizeTo(int32_t width, int32_t height);

    /// One step of the automatic rotation (the rotation timer).
    void Rotate();
    void RotateLeft(int32_t A);
    void RotateRight(int32_t A);
    /// The 100 ms sway: turns the rotation step round when the counter leaves -5..5.
    void SwayTick();

    /// Projects Pt with the current view and writes Pt.SX, Pt.SY.
    void Transform(TLoc3D& Pt) const;
    /// Transform in extended precision throughout (what TProjection::Fast answers for).
    void TransformExact(TLoc3D& Pt) const;
    /// The rotated x of Pt (no scale).
    double RotatedX(const TLoc3D& Pt) const;

    // Depth order.
    void DetermineStackingOrder();
    void AddPtToStack(int ObType, int Rec);
    void RemovePtFromStack(int ObType, int Rec);

    /// Asks for a repaint.
    void Paint() const {
        if (OnPaint) OnPaint();
    }

  private:
    void DeleteLinesWhere(const std::function<bool(const TLine3D&)>& pred);
    void ConvertLines(TLineType from, TLineType to);

    // First index of each id in FSystems / FUnits; markers by exact place.
    /// Map index by id (the first object of an id).
    IdTable<int> systemById_, unitById_;
    // Indices in FSystems by exact place, in list order; built on first use (not while a turn
    // loads, which needs none) and kept up to date by AddSystem from then on.
    const std::vector<int>* SystemsAt(int32_t X, int32_t Y, int32_t Z) const;
    mutable std::unordered_map<Place3, std::vector<int>, Place3Hash> systemsAt_;
    mutable size_t systemsAtCount_ = 0;
    mutable bool systemsAtBuilt_ = false;
    // The markers at each place, in list order: the first and last there, each linked to the
    // next there (nextMarkerHere_, by index in FMarkers; -1 ends).
    struct MarkerPlace {
        int32_t first = -1, last = -1;
        int32_t live = 0;  // markers there whose kind is not ptNone
        int32_t liveNotLeaders = 0;
    };
    PlaceTable<MarkerPlace> markersAt_;
    std::vector<int32_t> nextMarkerHere_;
};

/// Integer rotation index wrapped into 1..180 after adding delta to index.
int32_t WrapRotation(int32_t index, int32_t delta);

}  // namespace ov
