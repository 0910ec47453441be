#pragma once
// TFindBox: the main window's find box (Ctrl+F). A line to type into over the map's top left
// corner and, below it, the systems, units and leaders whose names contain the text, the
// player's own first, listed again at every keystroke (ObjectFinder). Enter (the first or the
// highlighted line) or a click on a line chooses the object; Up and Down move through the
// lines; Esc closes the box.

#include <QFrame>
#include <cstdint>
#include <functional>
#include <vector>

#include "models/ObjectFinder.h"

class QLineEdit;
class QListWidget;

namespace ov {

class GameState;

class TFindBox : public QFrame {
    Q_OBJECT

  public:
    /// A box over parent (the main window); g outlives it.
    TFindBox(const GameState& g, QWidget* parent);

    /// Takes the names of the turn as they are now, shows the box at the top of map (in screen
    /// coordinates) and puts the cursor in the text (its old text selected).
    void Open(const QRect& map);
    /// The lines for the text in edtFind.
    void Search();
    /// Chooses line row (the first with -1 when none is highlighted) and closes the box; false
    /// when there is no such line.
    bool Choose(int row = -1);
    const std::vector<FindHit>& Hits() const { return hits_; }

    /// The object chosen: the main window selects it as a click on the map does and centres
    /// the map on it.
    std::function<void(GridList, int32_t)> OnChoose;

    QLineEdit* edtFind = nullptr;
    QListWidget* lstFound = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void FitHeight();

    const GameState& g_;
    ObjectFinder finder_;
    std::vector<FindHit> hits_;
};

}  // namespace ov
