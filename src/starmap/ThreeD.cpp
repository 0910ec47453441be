/*
 * A Qt widget that shows the game's 3D scene by having the painter fill an off-screen image on
 * each Paint, which paintEvent then copies to the screen. Four timers drive it: one turns the
 * scene, one sways and repaints every 100 ms, one steps a six-phase blink and one repaints every
 * 200 ms. Mouse presses, moves and releases become selections, destination picks, hover reports
 * and tool tips, found with the scene's hit tests. A painting error stops every timer, and the
 * first message is shown.
 */
#include "starmap/ThreeD.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "orders/Trips.h"
#include "scene/ThreeDScene.h"
#include "session/GameState.h"

namespace ov {

TThreeD::TThreeD(GameState& g, const TMapOptions& options, QWidget* parent, TSpriteBank& bank)
    : QWidget(parent), g_(g), options_(options), painter_(g, options, Inputs, bank) {
    // paintEvent draws BackPlane over the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the cursor changes over systems and units
    ThreeDScene& m = g_.Map;
    painter_.BackColor = m.FBackColor;
    // The scene asks for repaints through this hook; the destructor clears it again.
    m.OnPaint = [this] { Paint(); };
    // Jump lines take the colour of the jump's range class for the unit's drive.
    Inputs.JumpRangeClass = [this](int32_t UID, int32_t distance) {
        return JumpRangeClass(g_, UID, distance);
    };

    // Keeps the timer interval at least 1 ms even when the scene holds zero or less.
    rotateTimer_.setInterval(std::max(m.FInterval, 1));
    connect(&rotateTimer_, &QTimer::timeout, this, [this] { g_.Map.Rotate(); });
    // Rotation runs only while the scene is active; SetActive starts and stops it later.
    if (m.FActive) rotateTimer_.start();

    paintTimer_.setInterval(100);
    connect(&paintTimer_, &QTimer::timeout, this, [this] {
        g_.Map.SwayTick();
        Paint();
    });
    paintTimer_.start();

    blinkTimer_.setInterval(200);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] { BlinkTick(); });
    blinkTimer_.start();

    lineTimer_.setInterval(200);
    connect(&lineTimer_, &QTimer::timeout, this, [this] { Paint(); });
    lineTimer_.start();

    // The default handlers pass the game state on to the free functions and ignore the third flag.
    OnSystemClicked = [this](int32_t SID, bool center, bool) { SystemClicked(g_, SID, center); };
    OnUnitClicked = [this](int32_t UID, bool center, bool) { UnitClicked(g_, UID, center); };
    OnDestPicked = [this](int typ, int32_t id) { DestPicked(g_, typ, id); };
    ErrorBox = [this](const QString& text) {
        QMessageBox::critical(this, QStringLiteral("Orvanta Viewer"), text);
    };
    // Sizes BackPlane and tells the scene its size before any paint.
    ResizeMe();
}

TThreeD::~TThreeD() {
    // The timers stop first so that no timeout reaches a control being destroyed.
    StopTimers();
    // The scene outlives the control: it must no longer call back here.
    g_.Map.OnPaint = nullptr;
}

ThreeDScene& TThreeD::Scene() {
    return g_.Map;
}

int TThreeD::PictureRatio() const {
    // Example: a ratio of 1.5 rounds to 2, 0.75 rounds up to 1 by the clamp, and anything above 4
    // is capped at 4.
    return std::clamp(static_cast<int>(std::lround(devicePixelRatioF())), 1, 4);
}

void TThreeD::Paint() {
    if (painting_) return;  // a scene change made while painting asks again: never re-entered
    painting_ = true;
    painter_.BackColor = g_.Map.FBackColor;
    // Catches a widget resize or a move to a screen with another pixel ratio, since either changes
    // the wanted image size.
    if (BackPlane.size() != size() * PictureRatio()) ResizeMe();
    const TMapPainter::Errors e = painter_.Paint(BackPlane);
    // The flag is cleared before update() and the error reports, so paints asked for from here on
    // run normally.
    painting_ = false;
    update();
    // Both kinds of error may be reported, but ReportError shows only the first message of the
    // control's life.
    if (!e.Layers.empty()) ReportError(e.Layers);
    if (!e.Icons.empty()) ReportError(e.Icons);
}

void TThreeD::StopTimers() {
    rotateTimer_.stop();
    paintTimer_.stop();
    blinkTimer_.stop();
    lineTimer_.stop();
}

void TThreeD::ReportError(const std::string& message) {
    StopTimers();
    // errorCount_ counts every report, but only the first reaches ErrorBox.
    if (errorCount_++ > 0) return;  // shown once; the timers stay off, so it cannot repeat by itself
    if (ErrorBox) ErrorBox(QString::fromStdString(message));
}

void TThreeD::ResizeMe() {
    // On a 2x screen the picture has twice the pixels each way, so that the map is sharp.
    const int ratio = PictureRatio();
    // Example: a 300×200 widget at ratio 2 gets a 600×400 image; a zero-size widget still gets at
    // least one logical pixel each way.
    const int w = std::max(width(), 1) * ratio, h = std::max(height(), 1) * ratio;
    // The image is reallocated only when its size changes, so a same-size resize keeps the last
    // picture.
    if (BackPlane.width() != w || BackPlane.height() != h) {
        BackPlane = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        BackPlane.setDevicePixelRatio(ratio);
        // Stays black until the next Paint draws into it.
        BackPlane.fill(Qt::black);
    }
    // The scene gets the logical size, not the pixel size of BackPlane.
    g_.Map.ResizeTo(width(), height());
}

void TThreeD::SetInterval(int32_t ms) {
    g_.Map.SetInterval(ms);
    // Takes the interval the scene stored rather than ms itself, so the timer follows the scene's
    // value.
    rotateTimer_.setInterval(g_.Map.FInterval);
}

void TThreeD::SetActive(bool on) {
    g_.Map.SetActive(on);
    if (on) {
        rotateTimer_.start();
    } else {
        rotateTimer_.stop();
    }
}

void TThreeD::SetBackgroundColor(TColor c) {
    g_.Map.FBackColor = c;
}

void TThreeD::BlinkTick() {
    const bool slow = painter_.BlinkSlow, flash = painter_.BlinkFlash;
    // Example: phases run 0 to 5 at 200 ms each; BlinkSlow is on in phases 3 to 5 (600 ms on, 600
    // ms off), BlinkFlash only in phase 5.
    blinkPhase_ = (blinkPhase_ + 1) % 6;
    painter_.BlinkSlow = blinkPhase_ >= 3;
    painter_.BlinkFlash = blinkPhase_ == 5;
    // Repaints only when a flag changes, that is on entering phases 3, 5 and 0.
    if (slow != painter_.BlinkSlow || flash != painter_.BlinkFlash) Paint();
}

void TThreeD::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // BackPlane carries its device pixel ratio, so drawing it at 0,0 covers the widget at its
    // logical size.
    p.drawImage(0, 0, BackPlane);
}

void TThreeD::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeMe();
}

QCursor TThreeD::MapCursor(int number) {
    static const QCursor xhair1(QPixmap(QStringLiteral(":/cursors/XHAIR1.png")));
    static const QCursor xhair2(QPixmap(QStringLiteral(":/cursors/XHAIR2.png")));
    // Any number other than 2 or 3 gives the default cursor.
    return number == 3 ? xhair2 : number == 2 ? xhair1 : QCursor();
}

bool TThreeD::PickAt(int32_t x, int32_t y) {
    // Cleared first so that a failed pick leaves kind and ID at 0.
    PickedID = 0;
    PickedKind = 0;
    const std::vector<PickItem> items = PickItems(g_, x, y);
    if (items.empty()) return false;
    int i = 0;
    // A ChoosePick result outside the list, such as -1, ends the pick with nothing chosen.
    if (items.size() > 1) i = ChoosePick ? ChoosePick(items, x, y) : 0;
    if (i < 0 || i >= static_cast<int>(items.size())) return false;
    PickedID = items[static_cast<size_t>(i)].ID;
    PickedKind = items[static_cast<size_t>(i)].Kind;
    return true;
}

void TThreeD::mousePressEvent(QMouseEvent* e) {
    SetActive(false);
    // Cleared on every press, so only a Shift press that marked ranges holds back its own release.
    rangesMarked_ = false;
    const QPoint p = e->position().toPoint();
    if (e->modifiers().testFlag(Qt::ControlModifier)) {
        if (const int32_t sid = SystemAt(g_.Map, p.x(), p.y())) {
            OnSystemClicked(sid, true, true);
        } else if (const int32_t uid = UnitAt(g_.Map, p.x(), p.y())) {
            OnUnitClicked(uid, true, true);
        }
        return;
    }
    if (e->modifiers().testFlag(Qt::ShiftModifier) && g_.SelSysObj) {
        if (const int32_t sid = SystemAt(g_.Map, p.x(), p.y())) OnSystemClicked(sid, false, true);
        MarkTransportRanges(g_);  // shown by the next repaint
        rangesMarked_ = true;
        if (OnRangesMarked) OnRangesMarked();
    }
    // mouseReleaseEvent later compares the scene's XRot with Drag.DragRot to tell a turn from a
    // click.
    Drag.Start(g_.Map, p.x(), p.y());
}

void TThreeD::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // While Drag.Move reports a drag, hovering and tool tips are skipped.
    if (Drag.Move(g_.Map, p.x(), p.y(), e->modifiers().testFlag(Qt::ControlModifier))) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    // A unit before a system, as the ship picker lists them.
    int kind = 2;
    int32_t id = UnitAt(g_.Map, p.x(), p.y());
    // Results: a unit gives kind 2, a system kind 1, and nothing kind 0 with id 0.
    if (id == 0) kind = (id = SystemAt(g_.Map, p.x(), p.y())) != 0 ? 1 : 0;
    if (kind != 0) {
        setCursor(g_.Pick.PickingDest ? MapCursor(3) : QCursor(Qt::PointingHandCursor));
    } else {
        unsetCursor();
    }
    // Outside destination picking the hover is reset to 0/0, so OnDestHover hears once that it
    // ended.
    if (g_.Pick.PickingDest) {
        HoverOver(kind, id);
    } else {
        HoverOver(0, 0);
    }
    const QString hidden = HiddenLabelsAt(p.x(), p.y());
    if (!hidden.isEmpty()) {
        QToolTip::showText(e->globalPosition().toPoint(), hidden, this);
    } else if (tipShown_) {
        QToolTip::hideText();
    }
    // Remembered so that hideText is called only while this control's tip may be up.
    tipShown_ = !hidden.isEmpty();
}

QString TThreeD::HiddenLabelsAt(int x, int y) const {
    return QString::fromStdString(painter_.Labels().DroppedAt(x, y));
}

void TThreeD::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    HoverOver(0, 0);
    if (tipShown_) QToolTip::hideText();
    tipShown_ = false;
}

void TThreeD::HoverOver(int kind, int32_t id) {
    // Only a change of object calls OnDestHover; moving within one object sends nothing.
    if (kind == hoverKind_ && id == hoverID_) return;
    hoverKind_ = kind, hoverID_ = id;
    if (OnDestHover) OnDestHover(kind, id);
}

void TThreeD::mouseReleaseEvent(QMouseEvent* e) {
    unsetCursor();
    Drag.End();
    const QPoint p = e->position().toPoint();
    // The Shift press selected already; selecting again would clear the marks it made.
    if (rangesMarked_ && !g_.Pick.PickingDest) return;
    if (!PickAt(p.x(), p.y()) || g_.Map.XRot != Drag.DragRot) return;  // turned: no selection
    if (g_.Pick.PickingDest) {
        // The rubber band of the pending order is drawn before OnDestPicked receives the pick.
        if (g_.Pick.PickFilter != 0) RubberBandTo(g_, g_.Pick.PickFilter, PickedKind, PickedID);
        // Any kind other than a system is handed on as a unit (2).
        if (OnDestPicked) OnDestPicked(PickedKind == 1 ? 1 : 2, PickedID);
        return;
    }
    if (PickedKind == 1) {
        OnSystemClicked(PickedID, false, true);
    } else {
        OnUnitClicked(PickedID, false, true);
    }
}

}  // namespace ov
