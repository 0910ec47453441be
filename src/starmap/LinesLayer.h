#pragma once
// The lines of the map: the border, move and jump orders with their marching patterns (the
// jump's colour by its range class), breadcrumbs, transfers, supply lines and range circles,
// with their length captions; and the commodity icons that travel along the transfer lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/ThreeDScene.h"
#include "starmap/MapFrame.h"

namespace ov {

class TLine3D;

class TLinesLayer {
  public:
    /// Every line of the scene, in list order (Project, Prepare, then DrawShown).
    void Draw(TMapFrame& f) {
        Project(f, true);
        Prepare(f);
        DrawShown(f);
    }
    /// Finds the lines shown with the frame's options and projects their ends. Unless
    /// oneThread (another thread may draw meanwhile), the ends the fast projection cannot place
    /// are left to Prepare, which places them the scene's exact way.
    void Project(const TMapFrame& f, bool oneThread);
    /// What only the map's own thread may do before the lines Project found shown are drawn:
    /// the ends left placed, the jumps' range classes found. Whether DrawShown may then draw
    /// them in rows (TMapCanvas::Rows) on two threads at once: not with range circles, which
    /// QPainter draws.
    bool Prepare(TMapFrame& f);
    /// Draws the lines that Project found shown, in list order (after Prepare). A frame of
    /// PixelsOnly draws no captions.
    void DrawShown(TMapFrame& f) const;
    /// The icons of the transfers, one step further on each frame.
    void DrawTransferIcons(TMapFrame& f);

  private:
    /// Whether the line's kind is shown with the frame's options (and the line is in the
    /// neighbourhood the map may be limited to).
    static bool Shown(const TMapFrame& f, const TLine3D& line);
    /// The line, its ends projected; jumpClass: a jump's range class.
    static void DrawLine(TMapFrame& f, const TLine3D& line, int jumpClass);

    enum : uint8_t { kHidden, kShown };
    std::vector<uint8_t> shown_;              // by line, from Project
    std::vector<uint32_t> endsLeft_, jumps_;  // the lines shown with ends left, the jumps shown
    bool circles_ = false;                    // range circles shown
    std::vector<uint8_t> jumpClass_;          // by line, of the jumps shown (Prepare)
    static constexpr size_t kBatch = 128;
    std::array<int32_t, 2 * kBatch> x_{}, y_{}, z_{};
    std::array<TProjected, 2 * kBatch> ends_{};
};

}  // namespace ov
