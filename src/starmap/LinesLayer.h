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
    /// Every line of the scene, in list order (Project, then DrawProjected).
    void Draw(TMapFrame& f) {
        Project(f, true);
        DrawProjected(f);
    }
    /// Finds the lines shown with the frame's options and projects their ends. Unless
    /// oneThread (another thread may draw meanwhile), the ends the fast projection cannot place
    /// are left to DrawProjected, which places them the scene's exact way.
    void Project(const TMapFrame& f, bool oneThread);
    /// Draws the lines that Project found shown, in list order.
    void DrawProjected(TMapFrame& f);
    /// The icons of the transfers, one step further on each frame.
    void DrawTransferIcons(TMapFrame& f);

  private:
    /// Whether the line's kind is shown with the frame's options (and the line is in the
    /// neighbourhood the map may be limited to).
    static bool Shown(const TMapFrame& f, const TLine3D& line);
    /// The line, its ends projected.
    void DrawLine(TMapFrame& f, TLine3D& line);

    enum : uint8_t { kHidden, kShown, kShownEndsLeft };
    std::vector<uint8_t> shown_;  // by line, from Project
    static constexpr size_t kBatch = 128;
    std::array<int32_t, 2 * kBatch> x_{}, y_{}, z_{};
    std::array<TProjected, 2 * kBatch> ends_{};
};

}  // namespace ov
