#pragma once
// TThreeD: the star map control. It shows the scene of the loaded turn (GameState::Map) from
// an off-screen picture, BackPlane, that TMapPainter draws completely on every paint, and runs
// the map's four timers: the automatic rotation, a 100 ms repaint that also sways the rotation
// step, a 200 ms blink and a 200 ms line animation.
//
// A paint that fails stops all four timers for good and reports its message once (ErrorBox).

#include <QCursor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "config/MapOptions.h"
#include "starmap/MapDrag.h"
#include "starmap/MapPainter.h"
#include "starmap/MapPicking.h"
#include "starmap/SpriteBank.h"

namespace ov {

class GameState;
class ThreeDScene;

class TThreeD : public QWidget {
    Q_OBJECT

  public:
    /// The control shows g.Map and reads the display options; both outlive it.
    TThreeD(GameState& g, const TMapOptions& options, QWidget* parent = nullptr,
            TSpriteBank& bank = SpriteBank());
    ~TThreeD() override;

    ThreeDScene& Scene();

    /// Draws the whole map into BackPlane and shows it.
    void Paint();
    /// Disables all four timers (after a painting error they stay off).
    void StopTimers();
    /// Runs the resize handling: BackPlane takes the control's size, the screen centre its
    /// middle.
    void ResizeMe();
    void SetFontName(const std::string& name) { Inputs.FontName = name; }

    // Properties that act on the timers.
    void SetInterval(int32_t ms);
    void SetActive(bool on);
    void SetBackgroundColor(TColor c);

    /// The main window's state the map shows; changes take effect at the next paint.
    TMapInputs Inputs;
    /// The mouse drag that turns, tilts and pans the view. Any press stops the automatic
    /// rotation; a press with Ctrl selects the system (else the unit) under the pointer at once
    /// and starts no drag. A press with Shift while a system is selected selects the system
    /// under the pointer (if any), marks the systems within transport range of it
    /// (MarkTransportRanges) and starts the drag; its release selects nothing more, so the marks
    /// stay. Any other release picks the object under the pointer and selects it, unless the
    /// map was turned during the press.
    MapDrag Drag;

    /// The object under (x, y) from the screen points of the last paint: PickedID and
    /// PickedKind (1 system, 2 unit) of the last pick, false when nothing is there. With
    /// several objects there ChoosePick decides.
    bool PickAt(int32_t x, int32_t y);
    int32_t PickedID = 0;
    int PickedKind = 0;
    /// Chooses among several objects under the pointer (the items list the units first); the
    /// index of the choice, or -1 for none. Unless replaced the first item is taken.
    std::function<int(const std::vector<PickItem>&, int32_t x, int32_t y)> ChoosePick;

    /// Selecting an object with the mouse (id, centre the view, reset the object window's
    /// page). Unless replaced only the map's side of the selection is done.
    std::function<void(int32_t, bool, bool)> OnSystemClicked, OnUnitClicked;

    /// While a window waits for a destination (g.Pick.PickingDest) the pointer shows cross-hair
    /// 3 over objects and a release hands the pick to OnDestPicked (1 system, 2 unit; id)
    /// instead of selecting it; g.Pick.PickFilter 1 (move) or 2 (jump) draws the pending order's
    /// rubber band first. Unless replaced the core's DestPicked takes the pick.
    std::function<void(int, int32_t)> OnDestPicked;
    /// While a window waits for a destination: the object under the pointer changed (1 system,
    /// 2 unit; 0 and 0 when the pointer left it), so the window can show the trip to it before
    /// it is picked.
    std::function<void(int, int32_t)> OnDestHover;
    /// A Shift+click marked the systems whose transport hubs reach the selected system.
    std::function<void()> OnRangesMarked;

    /// The map's cross-hair cursors, numbers 2 and 3 (from the built-in artwork).
    static QCursor MapCursor(int number);
    /// The screen's pixels per map pixel, rounded (1 on an ordinary screen, 2 on a 2x one).
    int PictureRatio() const;
    /// The off-screen picture, the control's size times PictureRatio (ARGB32 premultiplied,
    /// with that device pixel ratio).
    QImage BackPlane;
    /// Shows a painting error; a message box unless replaced (tests record instead).
    std::function<void(const QString&)> ErrorBox;

    /// The texts the last paint left out for want of room whose object is under (x, y), one
    /// per line; empty when there is none. The pointer over such an object shows them as a
    /// tool tip.
    QString HiddenLabelsAt(int x, int y) const;

    TMapPainter& Painter() { return painter_; }
    QTimer& FTimer() { return rotateTimer_; }
    QTimer& PaintTimer() { return paintTimer_; }
    QTimer& BlinkTimer() { return blinkTimer_; }
    QTimer& LineDDATimer() { return lineTimer_; }
    int BlinkPhase() const { return blinkPhase_; }
    /// How many painting errors were reported (at most one is shown).
    int ErrorCount() const { return errorCount_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    void BlinkTick();
    void HoverOver(int kind, int32_t id);
    void ReportError(const std::string& message);

    GameState& g_;
    const TMapOptions& options_;
    TMapPainter painter_;
    QTimer rotateTimer_, paintTimer_, blinkTimer_, lineTimer_;
    int blinkPhase_ = 0;
    int errorCount_ = 0;
    bool painting_ = false;
    /// The last press was a Shift press that marked transport ranges.
    bool rangesMarked_ = false;
    // The object under the pointer while a window waits for a destination (kind 1 system, 2 unit).
    int hoverKind_ = 0;
    int32_t hoverID_ = 0;
    /// A tool tip shows texts left out of the picture.
    bool tipShown_ = false;
};

}  // namespace ov
