/*
 * Checks the debug box that mirrors a DebugLog. The box places itself at the top right of the
 * primary screen's available area and starts hidden. Once attached, it shows only the lines logged
 * while the log is enabled. Save, Clear and load work through file hooks, and Detach unhooks the
 * log. The Close button and Esc both hide the window.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "TestSupport.h"
#include "game/DebugLog.h"
#include "windows/OVDebugForm.h"

namespace {

using namespace ov;

TEST(DebugForm, SitsAtTheTopRightOfTheScreenFrameAndAll) {
    TDebugBox box;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window keeps 16 px for the side frames and 48 for the title bar: on a 1920x1040 area it
    // is 350x600, while a 300 px wide area gives 284.
    EXPECT_EQ(box.width(), std::min(350, area.width() - 16));
    EXPECT_EQ(box.height(), std::min(600, area.height() - 48));
    // Room for the frame a window manager adds on either side and the title bar above.
    EXPECT_EQ(box.x() + box.width() + 16, area.x() + area.width());
    EXPECT_EQ(box.y(), area.y());
    EXPECT_LE(box.y() + box.height() + 48, area.y() + area.height());
    EXPECT_FALSE(box.isVisible());
}

TEST(DebugForm, ShowsTheLinesOfTheLogWhileItIsOn) {
    DebugLog log;
    TDebugBox box;
    box.Attach(log);
    // Logged while the log is disabled, so this line never reaches the box.
    log.Log("not kept");
    log.Enabled = true;
    log.Log("CycleCategory=Commodities / CycleType=3");
    log.Log("RefreshCreditDrawsFromGlobalBank");
    EXPECT_EQ(box.Text(), "CycleCategory=Commodities / CycleType=3\nRefreshCreditDrawsFromGlobalBank");

    ovtest::TempDir dir;
    QString path = QString::fromStdString((dir / "debug.txt").string());
    // Save asks where and says where the file went.
    std::vector<QString> saved;
    // The hook replaces the file dialog and returns the temp path.
    box.ChooseSaveFile = [&path] { return path; };
    box.OnSaved = [&](const QString& text) { saved.push_back(text); };
    QTest::mouseClick(box.btnSave, Qt::LeftButton);
    EXPECT_EQ(saved, (std::vector<QString>{QStringLiteral("Debug log saved to ") + path}));
    // Clear empties both the box and the log's own lines.
    QTest::mouseClick(box.btnClear, Qt::LeftButton);
    EXPECT_EQ(box.Text(), "");
    EXPECT_TRUE(log.Lines().empty());
    // Loading reads back the saved text. A missing file returns false.
    ASSERT_TRUE(box.LoadFromFile(path));
    EXPECT_EQ(box.Text(), "CycleCategory=Commodities / CycleType=3\nRefreshCreditDrawsFromGlobalBank");
    EXPECT_FALSE(box.LoadFromFile(path + ".missing"));

    box.Detach();
    // Detach removes the box's hook from the log.
    EXPECT_FALSE(log.OnLine);
}

TEST(DebugForm, CloseButtonAndEscClose) {
    TDebugBox box;
    EXPECT_EQ(box.btnHide->text(), "Close");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.btnHide, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    // Esc pressed in the text area hides the window, as the button does.
    QTest::keyClick(box.memo, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
}

}  // namespace
