#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "scene/ThreeDScene.h"
#include "session/GameState.h"
#include "starmap/ThreeD.h"

using namespace ov;

namespace {

struct WidgetFixture : ::testing::Test {
    GameState g;
    TMapOptions options;
    TSpriteBank bank{QStringLiteral("/nonexistent/")};
    QStringList shown;

    std::unique_ptr<TThreeD> Make() {
        auto w = std::make_unique<TThreeD>(g, options, nullptr, bank);
        w->ErrorBox = [this](const QString& t) { shown << t; };
        return w;
    }
};

}  // namespace

TEST_F(WidgetFixture, CreationStartsThreeTimersAndResizeRecentres) {
    auto w = Make();
    EXPECT_FALSE(w->FTimer().isActive());
    EXPECT_TRUE(w->PaintTimer().isActive());
    EXPECT_EQ(w->PaintTimer().interval(), 100);
    EXPECT_EQ(w->BlinkTimer().interval(), 200);
    EXPECT_EQ(w->LineDDATimer().interval(), 200);
    w->SetInterval(0);
    EXPECT_EQ(w->FTimer().interval(), 1);
    w->SetActive(true);
    EXPECT_TRUE(w->FTimer().isActive());

    w->resize(300, 181);
    w->Paint();
    EXPECT_EQ(w->BackPlane.size(), QSize(300, 181));
    EXPECT_EQ(g.Map.FLocX, 150);
    EXPECT_EQ(g.Map.FLocY, 90);
    // Scene operations that ask for a paint reach the control.
    g.Map.FScale = 3;
    g.Map.FBackColor = 0x0000FF;
    g.Map.SetLocX(20);
    EXPECT_EQ(w->BackPlane.pixelColor(299, 0), QColor(255, 0, 0));
}

TEST_F(WidgetFixture, PaintingErrorStopsTheTimersAndIsShownOnce) {
    auto w = Make();
    w->resize(120, 80);
    g.Map.FBackColor = 0;
    g.Map.FCen = TLoc3D(0, 0, 0, "", 0, 0, 0, 0, TPointType::ptGeneric);
    g.Map.AddLine(-5, 0, 0, 5, 0, 0, 17, clr::White, TLineType::JumpLine, "", 0);
    w->Inputs.JumpRangeClass = [](int32_t, int32_t) -> int { throw std::runtime_error("no such unit"); };
    w->SetActive(true);
    w->Paint();
    EXPECT_FALSE(w->FTimer().isActive());
    EXPECT_FALSE(w->PaintTimer().isActive());
    EXPECT_FALSE(w->BlinkTimer().isActive());
    EXPECT_FALSE(w->LineDDATimer().isActive());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("no such unit"));
    w->Paint();
    w->Paint();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(w->ErrorCount(), 3);
    // The overlays still come after a failed layer.
    g.OrdersModified = true;
    w->Paint();
    bool star = false;
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 15; ++x) star |= w->BackPlane.pixelColor(x, y) != QColor(0, 0, 0);
    EXPECT_TRUE(star);
}

TEST_F(WidgetFixture, BlinkRepaintsOnlyWhenItsFlagsChange) {
    auto w = Make();
    w->resize(50, 50);
    int phase = w->Painter().AnimPhase;
    // Phases 1..6: slow turns on at 3, flash at 5; off again at 0.
    const bool repaints[6] = {false, false, true, false, true, true};
    for (bool r : repaints) {
        QMetaObject::invokeMethod(&w->BlinkTimer(), "timeout", Qt::DirectConnection);
        const int now = w->Painter().AnimPhase;
        EXPECT_EQ(now != phase, r) << w->BlinkPhase();
        phase = now;
    }
}

TEST_F(WidgetFixture, JumpLinesAskTheOrdersForTheRangeClass) {
    auto w = Make();
    ASSERT_TRUE(w->Inputs.JumpRangeClass);
    // Tech level 2 adds 10 to every jump and allows none past 0: any jump is class 3.
    g.TechLevel = 2;
    EXPECT_EQ(w->Inputs.JumpRangeClass(5001, 5), 3);
    // Tech level 5: 40 units are safe, beyond that risky until the margin is used up.
    g.TechLevel = 5;
    EXPECT_EQ(w->Inputs.JumpRangeClass(5001, 30), 1);
    EXPECT_EQ(w->Inputs.JumpRangeClass(5001, 50), 2);
    EXPECT_EQ(w->Inputs.JumpRangeClass(5001, 90), 3);
}

TEST_F(WidgetFixture, MouseDragTurnsTheMapAndStopsTheRotation) {
    auto w = Make();
    w->resize(400, 300);
    w->SetActive(true);
    g.Map.XRot = 50;
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_FALSE(w->FTimer().isActive());
    EXPECT_FALSE(g.Map.FActive);
    QTest::mouseMove(w.get(), QPoint(186, 150));
    EXPECT_EQ(g.Map.XRot, 48);
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(186, 150));
    EXPECT_FALSE(w->Drag.Active());
    QTest::mouseMove(w.get(), QPoint(100, 150));
    EXPECT_EQ(g.Map.XRot, 48);

    // Ctrl: no drag.
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(200, 150));
    EXPECT_FALSE(w->Drag.Active());
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(200, 150));
}

namespace {

// System 1 and an open-space unit 5 at the rotational centre (the screen centre at any
// rotation), system 2 to the right of it; painted once so that the screen points are set.
struct ClickFixture : WidgetFixture {
    std::unique_ptr<TThreeD> w;
    void SetUp() override {
        w = Make();
        w->resize(400, 300);
        g.PlayerNum = 1;
        g.Map.FScale = 5;
        g.Map.AddSystem(0, 0, 0, "Centre", clr::White, 3, 1, 1, TPointType::ptSystem);
        g.Map.AddSystem(30, 0, 0, "East", clr::White, 3, 2, 1, TPointType::ptSystem);
        g.Map.AddUnit(0, 0, 0, "Ship", clr::White, 1, 5, 1);
        g.Map.DetermineStackingOrder();
        w->Paint();
    }
    QPoint At(int sysIndex) const { return {g.Map.FSystems[sysIndex]->SX, g.Map.FSystems[sysIndex]->SY}; }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mousePress(w.get(), Qt::LeftButton, mods, p);
        QTest::mouseRelease(w.get(), Qt::LeftButton, mods, p);
    }
};

}  // namespace

TEST_F(ClickFixture, ClickSelectsTheObjectUnderThePointer) {
    ASSERT_EQ(At(0), QPoint(200, 150));
    Click(At(1));
    EXPECT_EQ(g.SelSID, 2);
    EXPECT_TRUE(g.Map.FSystems[1]->IsDataBitSet(dbSelected));
    EXPECT_EQ(g.Map.FCen.X, 0);  // a plain click keeps the view
    // Unit and system under the pointer: the unit.
    Click(At(0) + QPoint(1, 1));
    EXPECT_EQ(g.SelUID, 5);
    EXPECT_EQ(g.SelSID, 2);
    // Empty space selects nothing.
    Click(QPoint(20, 280));
    EXPECT_EQ(g.SelUID, 5);
    // Ctrl selects the system before the unit at the press, and centres the view on it.
    Click(At(1), Qt::ControlModifier);
    EXPECT_EQ(g.SelSID, 2);
    EXPECT_EQ(g.Map.FCen.X, 30);
}

TEST_F(ClickFixture, ReleaseAfterTurningSelectsNothing) {
    g.Map.XRot = 50;
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(207, 150));
    QTest::mouseMove(w.get(), QPoint(200, 150));
    EXPECT_EQ(g.Map.XRot, 49);  // 7 pixels to the left: one step
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(g.SelUID, 0);
    EXPECT_EQ(g.SelSID, 0);
    // Six pixels do not turn: the release selects.
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(206, 150));
    QTest::mouseMove(w.get(), QPoint(200, 150));
    EXPECT_EQ(g.Map.XRot, 49);
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(g.SelUID, 5);
}

TEST_F(ClickFixture, HandCursorOverObjects) {
    auto hover = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &e);
    };
    hover(At(1));
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    hover(QPoint(20, 280));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ClickFixture, DestinationPickDrawsTheRubberBandInsteadOfSelecting) {
    g.UnitList.Append("0|0|0|0|1|Ship|0|0|0|0|0|5");
    g.Map.AddLine(0, 0, 0, 1, 1, 1, 5, clr::White, TLineType::NewLinkLine, "", 0);
    ASSERT_TRUE(g.SelectUnit(5));
    g.Pick.PickingDest = true;
    g.Pick.PickFilter = 2;
    g.Pick.PickOwner = 2;

    QMouseEvent hover(QEvent::MouseMove, At(1), w->mapToGlobal(At(1)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &hover);
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(w->cursor().pixmap().isNull());

    Click(At(1));  // taken by the core's DestPicked
    EXPECT_EQ(g.Pick.DestKind, 1);
    EXPECT_EQ(g.Pick.DestID, 2);
    EXPECT_EQ(g.Pick.Labels.lblJumpDest, "Destination: East");
    EXPECT_EQ(g.SelSID, 0);  // no selection
    ASSERT_EQ(g.Map.FLines.size(), 1u);
    const TLine3D& band = *g.Map.FLines[0];
    EXPECT_EQ(band.LineType, TLineType::NewJumpLine);
    EXPECT_EQ(band.ID(), 5);
    EXPECT_EQ(band.Loc3D2.X, 30);
}

TEST_F(ClickFixture, ShiftPressMarksTransportRangesFromTheSelectedSystem) {
    g.Types.FTypeTransportHub = 10;
    g.FacilityList.Append("1|0|1|10|1|1");  // both systems: one hub, range 40
    g.FacilityList.Append("1|0|2|10|1|1");
    TLoc3D &centre = *g.Map.FSystems[0], &east = *g.Map.FSystems[1];
    // Nothing selected yet: Shift changes nothing at the press.
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::ShiftModifier, At(1));
    EXPECT_EQ(g.SelSID, 0);
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::ShiftModifier, At(1));
    ASSERT_EQ(g.SelSID, 2);
    EXPECT_FALSE(centre.IsDataBitSet(dbRangeNear));

    // The press selects the system under the pointer and marks from there; the release over
    // the same system keeps the marks (selecting again would clear them).
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::ShiftModifier, At(0));
    EXPECT_EQ(g.SelSID, 1);
    EXPECT_TRUE(east.IsDataBitSet(dbRangeNear));
    EXPECT_FALSE(centre.IsDataBitSet(dbRangeNear));  // distance 0
    EXPECT_EQ(g.Map.FCen.X, 0);                      // not centred
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::ShiftModifier, At(0));
    EXPECT_EQ(g.SelSID, 1);
    EXPECT_EQ(g.SelUID, 0);
    EXPECT_TRUE(east.IsDataBitSet(dbRangeNear));

    // A plain click afterwards selects again and clears the marks.
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, At(1));
    EXPECT_EQ(g.SelSID, 2);
    EXPECT_FALSE(east.IsDataBitSet(dbRangeNear));
}
