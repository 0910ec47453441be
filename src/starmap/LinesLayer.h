#pragma once
// The lines of the map: the border, move and jump orders with their marching patterns (the
// jump's colour by its range class), breadcrumbs, transfers, supply lines and range circles,
// with their length captions; and the commodity icons that travel along the transfer lines.

#include "starmap/MapFrame.h"

namespace ov {

class TLine3D;

class TLinesLayer {
  public:
    /// Every line of the scene, in list order.
    void Draw(TMapFrame& f);
    /// The icons of the transfers, one step further on each frame.
    void DrawTransferIcons(TMapFrame& f);

  private:
    void DrawLine(TMapFrame& f, TLine3D& line);
};

}  // namespace ov
