#include "windows/OVDebugForm.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "TestSupport.h"
#include "game/DebugLog.h"

namespace {

using namespace ov;

TEST(DebugForm, SitsAtTheTopRightOfTheScreen) {
    TDebugBox box;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(box.size(), QSize(350, 600));
    EXPECT_EQ(box.x() + 350, area.x() + area.width());
    EXPECT_EQ(box.y(), area.y());
    EXPECT_FALSE(box.isVisible());
}

TEST(DebugForm, ShowsTheLinesOfTheLogWhileItIsOn) {
    DebugLog log;
    TDebugBox box;
    box.Attach(log);
    log.Log("not kept");
    log.Enabled = true;
    log.Log("CycleCategory=Commodities / CycleType=3");
    log.Log("RefreshCreditDrawsFromGlobalBank");
    EXPECT_EQ(box.Text(), "CycleCategory=Commodities / CycleType=3\nRefreshCreditDrawsFromGlobalBank");

    ovtest::TempDir dir;
    const QString path = QString::fromStdString((dir / "debug.txt").string());
    ASSERT_TRUE(box.SaveToFile(path));
    QTest::mouseClick(box.btnClear, Qt::LeftButton);
    EXPECT_EQ(box.Text(), "");
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(box.LoadFromFile(path));
    EXPECT_EQ(box.Text(), "CycleCategory=Commodities / CycleType=3\nRefreshCreditDrawsFromGlobalBank");
    EXPECT_FALSE(box.LoadFromFile(path + ".missing"));

    box.Detach();
    EXPECT_FALSE(log.OnLine);
}

TEST(DebugForm, HideButtonHides) {
    TDebugBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.btnHide, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

}  // namespace
