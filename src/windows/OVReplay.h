#pragma once
// TfrmReplay: the battle replay window. DoReplay shows every battle the turn report recorded at
// one place (its [Replays] lines, layout in models/ReplayModel.h), one after another: the arena
// (wbReplay) draws the two sides with the hits of the shown round and the damage each has taken;
// Back and Forward (or the arrow keys) step through the rounds and on into the next battle, Play
// steps on its own. One window serves every replay: opening another replaces what it shows.

#include <QWidget>
#include <cstdint>

#include "models/ReplayModel.h"

class QLabel;
class QPushButton;
class QTimer;

namespace ov {

class GameState;

/// The picture of the shown round.
class TReplayArena : public QWidget {
  public:
    explicit TReplayArena(QWidget* parent);
    void SetView(const ReplayBattle* battle, const ReplayView& view);
    QSize sizeHint() const override { return {500, 220}; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    const ReplayBattle* battle_ = nullptr;
    ReplayView view_;
};

class TfrmReplay : public QWidget {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g outlives it.
    TfrmReplay(const GameState& g, QWidget* parent);

    /// Shows the battles recorded at X/Y/Z (the stardate is not used), from the first one's
    /// line-up, and brings the window to the front. False, and nothing shown, when the report
    /// recorded none there.
    bool DoReplay(int32_t StarDate, int32_t X, int32_t Y, int32_t Z);
    /// A turn was loaded: what the window shows belongs to the old one, so it closes.
    void TurnChanged();
    void StepBack();
    void StepForward();
    /// Play steps forward every PlayInterval ms until the end; pressed again it stops.
    void TogglePlay();
    static constexpr int PlayInterval = 900;

    const ReplayPlayer& Player() const { return player_; }

    QLabel *lblBattle = nullptr, *lblRound = nullptr, *lblEvent = nullptr;
    TReplayArena* wbReplay = nullptr;
    QPushButton *btnPrevBattle = nullptr, *btnBack = nullptr, *btnPlay = nullptr, *btnForward = nullptr,
                *btnNextBattle = nullptr;

  signals:
    void VisibilityChanged(bool visible);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Show();
    void StopPlay();

    const GameState& g_;
    ReplayPlayer player_;
    QTimer* playTimer_ = nullptr;
};

}  // namespace ov
