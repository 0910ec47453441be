/*
 * Draws and steps through the battle replays that a ReplayPlayer loads from the game state.
 * TfrmReplay owns the player and a play timer. Every action (a button, a key, a timer tick,
 * DoReplay or TurnChanged) first changes the player and then calls Show, which copies the player's
 * ReplayView into the three labels and the arena and enables the buttons from it. TReplayArena
 * keeps only a pointer to the shown battle and a copy of the view, and paintEvent draws the ships,
 * the shots of the round and each side's damage from them. Each manual step stops play before it
 * moves, so the timer and the user never step the same round.
 */
#include "windows/OVReplay.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "game/Colors.h"
#include "session/GameState.h"
#include "windows/FormParts.h"

namespace ov {

namespace {

// A side whose owner is above zero takes its empire colour; any other owner is drawn grey.
QColor SideColor(const ReplaySide& s) {
    return s.Owner > 0 ? ToQColor(EmpireColors(s.Owner)) : QColor(0xA0, 0xA0, 0xA0);
}

// A ship as an arrow head at centre c pointing right (dir 1) or left (dir -1).
void DrawShip(QPainter& p, QPointF c, int dir, double k, const QColor& color) {
    // With k = 1, dir = 1 and c = (100, 50) the points are the tip (126, 50), the back corners
    // (82, 34) and (82, 66) and the notch (90, 50): 44 pixels long and 32 high, scaled by k. dir =
    // -1 mirrors the shape about c.
    QPainterPath ship;
    ship.moveTo(c.x() + dir * 26 * k, c.y());
    ship.lineTo(c.x() - dir * 18 * k, c.y() - 16 * k);
    ship.lineTo(c.x() - dir * 10 * k, c.y());
    ship.lineTo(c.x() - dir * 18 * k, c.y() + 16 * k);
    ship.closeSubpath();
    p.setPen(QPen(color.lighter(150), 1.5));
    p.setBrush(color);
    p.drawPath(ship);
}

// A shot from one ship to the other: a beam and the damage at the target, or a short dashed
// line that falls short.
void DrawShot(QPainter& p, QPointF from, QPointF to, int32_t hits, double k, const QColor& color) {
    // A hit draws the whole beam and a "-hits" label in a 60 by 16 box centred on the target, its
    // bottom edge 20k above the target point so that it clears the ship.
    if (hits > 0) {
        p.setPen(QPen(color, 3));
        p.drawLine(from, to);
        p.setPen(QColor(0xFF, 0xF0, 0xA0));
        p.drawText(QRectF(to.x() - 30, to.y() - 16 - 20 * k, 60, 16), Qt::AlignCenter,
                   QStringLiteral("-%1").arg(hits));
    } else {
        // A miss stops at 55% of the way, so it never reaches the other ship.
        p.setPen(QPen(color, 1.5, Qt::DashLine));
        p.drawLine(from, from + (to - from) * 0.55);
    }
}

}  // namespace

TReplayArena::TReplayArena(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 160);
}

void TReplayArena::SetView(const ReplayBattle* battle, const ReplayView& view) {
    battle_ = battle;
    view_ = view;
    update();
}

void TReplayArena::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x08, 0x0C, 0x1C));
    // The same faint stars behind every battle.
    uint32_t s = 0x2545F491u;
    p.setPen(QColor(0x70, 0x78, 0x90));
    for (int i = 0; i < 70; ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        p.drawPoint(static_cast<int>(s % static_cast<uint32_t>(std::max(1, width()))),
                    static_cast<int>((s >> 12) % static_cast<uint32_t>(std::max(1, height()))));
    }
    // With no battle, only the background and the stars are drawn.
    if (!battle_) return;
    // The ships grow with the window.
    const double k = std::clamp(height() / 240.0, 1.0, 2.2);
    const double y = height() * 0.42 - 10 * (k - 1);
    // The attacker sits at 22% of the width facing right, the defender at 78% facing left.
    const QPointF a(width() * 0.22, y), d(width() * 0.78, y);
    DrawShip(p, a, 1, k, SideColor(battle_->Attacker));
    DrawShip(p, d, -1, k, SideColor(battle_->Defender));
    // Shots are drawn only when the view's round is known. The attacker's beam runs 5k above the
    // centre line and the defender's 5k below, so the two never cover each other. Each beam starts
    // just past its own tip (28k against the 26k tip) and ends short of the other ship.
    if (view_.Round.Known) {
        DrawShot(p, a + QPointF(28 * k, -5 * k), d + QPointF(-20 * k, -5 * k), view_.Round.AttackerHits, k,
                 QColor(0xFF, 0x90, 0x30));
        DrawShot(p, d + QPointF(-28 * k, 5 * k), a + QPointF(20 * k, 5 * k), view_.Round.DefenderHits, k,
                 QColor(0x50, 0xC8, 0xFF));
    }
    // The lower corners of the ships reach y + 16k, so names and damage rows start from there.
    const double below = y + 16 * k;
    // Names, and the damage taken so far on a bar of the ship's own hits with the numbers
    // beside it (below it when the window is too narrow for both sides' rows).
    const QFontMetricsF fm(p.font());
    // A 518 pixel wide window gives a 72.5 pixel bar; the bar width is held between 40 and 120.
    const double barWidth = std::clamp(width() * 0.14, 40.0, 120.0), gap = 6;
    const auto side = [&](QPointF c, const ReplaySide& who, const ReplayDamage& damage) {
        p.setPen(Qt::white);
        p.drawText(QRectF(c.x() - 100, below + 10, 200, 18), Qt::AlignCenter, Q(who.Name));
        const QString text = Q(damage.Text);
        p.setPen(QColor(0xC0, 0xC0, 0xC8));
        if (damage.Percent < 0) {  // no hits to measure against: the damage alone
            p.drawText(QRectF(c.x() - 100, below + 29, 200, 16), Qt::AlignCenter, text);
            return;
        }
        const double textWidth = fm.horizontalAdvance(text) + 2;
        // The numbers go beside the bar only when bar, gap and text fit in half the width less 8,
        // which is each side's share. At width 518 that is 251 pixels, so a text up to about 172
        // pixels still fits beside the 72.5 pixel bar.
        const bool beside = barWidth + gap + textWidth <= width() / 2.0 - 8;
        const double row = beside ? barWidth + gap + textWidth : barWidth;
        // The row is centred under the ship, then clamped to stay 4 pixels from either edge. The
        // outer max keeps the clamp range valid when the row is wider than the window; the row
        // then starts at the left edge.
        const double left = std::clamp(c.x() - row / 2, 4.0, std::max(4.0, width() - 4.0 - row));
        const QRectF bar(left, below + 33, barWidth, 9);
        p.drawText(beside ? QRectF(bar.right() + gap, below + 29, textWidth, 16)
                          : QRectF(c.x() - 100, below + 44, 200, 16),
                   beside ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, text);
        p.setPen(QColor(0x60, 0x60, 0x70));
        p.setBrush(QColor(0x20, 0x24, 0x34));
        p.drawRect(bar);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0x30, 0x30));
        // A Percent above 100 fills the bar only to full.
        p.drawRect(
            QRectF(bar.left(), bar.top(), bar.width() * std::min(100, damage.Percent) / 100.0, bar.height()));
    };
    side(a, battle_->Attacker, view_.Attacker);
    side(d, battle_->Defender, view_.Defender);
}

// Builds the name, arena, round and event labels above a row of five buttons; the arena takes all
// spare height.
TfrmReplay::TfrmReplay(const GameState& g, QWidget* parent) : QWidget(parent, Qt::Tool), g_(g) {
    setObjectName(QStringLiteral("frmReplay"));
    setWindowTitle(QStringLiteral("Battle Replay"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    lblBattle = NamedLabel(QStringLiteral("lblBattle"), this);
    QFont bold = lblBattle->font();
    bold.setBold(true);
    lblBattle->setFont(bold);
    wbReplay = new TReplayArena(this);
    wbReplay->setObjectName(QStringLiteral("wbReplay"));
    lblRound = NamedLabel(QStringLiteral("lblRound"), this);
    lblRound->setFont(bold);
    lblEvent = NamedLabel(QStringLiteral("lblEvent"), this);
    // Three lines of height are reserved so that the layout does not jump as the event texts
    // change length.
    lblEvent->setMinimumHeight(lblEvent->fontMetrics().lineSpacing() * 3);
    lblEvent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    root->addWidget(lblBattle);
    root->addWidget(wbReplay, 1);
    root->addWidget(lblRound);
    root->addWidget(lblEvent);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption,
                                        const char* hint, auto onClick) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(hint));
        // The buttons never take focus, so Left, Right, Space and Escape always reach
        // keyPressEvent instead of moving focus or pressing a focused button.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, onClick);
        buttons->addWidget(b);
    };
    // Play stops first. Show then disables this button on the first battle and the next-battle
    // button on the last, so neither steps out of the list.
    button(btnPrevBattle, "btnPrevBattle", "<< Battle", "The battle before this one", [this] {
        StopPlay();
        player_.ShowBattle(player_.BattleIndex() - 1);
        Show();
    });
    button(btnBack, "btnBack", "< Back", "One round back (Left arrow)", [this] { StepBack(); });
    button(btnPlay, "btnPlay", "Play", "Step through the rounds on their own", [this] { TogglePlay(); });
    button(btnForward, "btnForward", "Forward >", "One round on (Right arrow)", [this] { StepForward(); });
    button(btnNextBattle, "btnNextBattle", "Battle >>", "The next battle at this place", [this] {
        StopPlay();
        player_.ShowBattle(player_.BattleIndex() + 1);
        Show();
    });
    root->addLayout(buttons);

    playTimer_ = new QTimer(this);
    playTimer_->setInterval(PlayInterval);
    // Each tick steps one round and stops the timer at the last one. Show still runs afterwards so
    // that the labels and buttons follow.
    connect(playTimer_, &QTimer::timeout, this, [this] {
        player_.StepForward();
        if (!player_.CanStepForward()) StopPlay();
        Show();
    });
    resize(518, 353);
    // This first Show runs on an empty player, setting the labels and buttons from its view.
    Show();
}

// Play is stopped before loading so that no tick steps the new battle list. When Load fails,
// neither Show nor show() runs.
bool TfrmReplay::DoReplay(int32_t, int32_t X, int32_t Y, int32_t Z) {
    StopPlay();
    if (!player_.Load(g_, {X, Y, Z})) return false;
    Show();
    show();
    raise();
    activateWindow();
    return true;
}

// The player is replaced by an empty one and Show runs before hide, so the arena drops its pointer
// into the old player's battles.
void TfrmReplay::TurnChanged() {
    StopPlay();
    player_ = ReplayPlayer();
    Show();
    hide();
}

void TfrmReplay::StepBack() {
    StopPlay();
    player_.StepBack();
    Show();
}

void TfrmReplay::StepForward() {
    StopPlay();
    player_.StepForward();
    Show();
}

void TfrmReplay::TogglePlay() {
    // Play starts only when a further round exists; while it runs, pressing again always stops it.
    if (playTimer_->isActive()) {
        StopPlay();
    } else if (player_.CanStepForward()) {
        playTimer_->start();
        btnPlay->setText(QStringLiteral("Stop"));
    }
}

// The caption is restored here as well, so it always matches the timer.
void TfrmReplay::StopPlay() {
    playTimer_->stop();
    btnPlay->setText(QStringLiteral("Play"));
}

// The arena gets a pointer into player_.Battles(), or null when the player is empty, so this must
// run after every change to player_. Play stays enabled while running, even on the last round, so
// that it can be stopped.
void TfrmReplay::Show() {
    const ReplayView v = player_.View();
    lblBattle->setText(Q(v.lblBattle));
    lblRound->setText(Q(v.lblRound));
    lblEvent->setText(Q(v.lblEvent));
    wbReplay->SetView(
        player_.Empty() ? nullptr : &player_.Battles()[static_cast<size_t>(player_.BattleIndex())], v);
    btnBack->setEnabled(v.CanStepBack);
    btnForward->setEnabled(v.CanStepForward);
    btnPlay->setEnabled(v.CanStepForward || playTimer_->isActive());
    btnPrevBattle->setEnabled(player_.BattleIndex() > 0);
    btnNextBattle->setEnabled(player_.BattleIndex() + 1 < static_cast<int>(player_.Battles().size()));
}

void TfrmReplay::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit VisibilityChanged(true);
}

void TfrmReplay::hideEvent(QHideEvent* e) {
    // Stopping here means that hiding by Escape, by closing the window or by TurnChanged also ends
    // play.
    StopPlay();
    QWidget::hideEvent(e);
    emit VisibilityChanged(false);
}

// Left and Right step one round, Space toggles play and Escape hides; any other key goes on to
// QWidget.
void TfrmReplay::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Left:
            StepBack();
            return;
        case Qt::Key_Right:
            StepForward();
            return;
        case Qt::Key_Space:
            TogglePlay();
            return;
        case Qt::Key_Escape:
            hide();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

}  // namespace ov
