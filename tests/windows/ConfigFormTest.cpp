#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestSupport.h"
#include "config/SettingsStore.h"
#include "session/GameState.h"
#include "starmap/ThreeD.h"
#include "windows/OVConfigForm.h"
#include "windows/OVDebugForm.h"
#include "windows/QSettingsStore.h"

namespace {

using namespace ov;

// One viewer's worth of configuration: game state, option flags, map, debug log window and the
// configuration window over a settings file of the test's own.
struct Viewer {
    explicit Viewer(const QString& iniFile) : store(iniFile) {
        map = std::make_unique<TThreeD>(g, options);
        map->StopTimers();
        form = std::make_unique<TfrmConfig>(g, options, store);
        form->SetMap(map.get());
        form->SetDebugBox(&debugBox);
        debugBox.Attach(g.Debug);
    }
    ~Viewer() { debugBox.Detach(); }

    void Open(int32_t game, int32_t player) {
        g.GameNum = game;
        g.PlayerNum = player;
        form->LoadOptionConfiguration(g.GameNum, g.PlayerNum);
        form->chklbOptionsClickCheck();
        form->TurnShown = true;  // as the main window says after a turn loaded
    }
    bool Checked(const char* caption) const {
        return form->OptionItem(QString::fromUtf8(caption))->checkState() == Qt::Checked;
    }

    GameState g;
    TMapOptions options;
    QSettingsStore store;
    std::unique_ptr<TThreeD> map;
    TDebugBox debugBox;
    std::unique_ptr<TfrmConfig> form;
};

/// Toggles an item's check box from the keyboard, as the player does.
void ToggleFromKeyboard(TfrmConfig& form, const char* caption) {
    QListWidgetItem* item = form.OptionItem(QString::fromUtf8(caption));
    form.chklbOptions->setCurrentItem(item);
    QTest::keyClick(form.chklbOptions->viewport(), Qt::Key_Space);
}

QString AFontFamily() {
    const QStringList families = QFontDatabase::families();
    return families.isEmpty() ? QString() : families.last();
}

TEST(ConfigForm, ListsEveryOptionSortedWithItsHelp) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    size_t n = 0;
    const TMapOptionItem* items = MapOptionItems(n);
    ASSERT_EQ(static_cast<size_t>(v.form->chklbOptions->count()), n);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(v.form->chklbOptions->item(static_cast<int>(i))->text(),
                  QString::fromUtf8(items[i].Caption));
    EXPECT_EQ(v.form->windowTitle(), "Configuration");

    v.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.form.get()));
    auto click = [&](const char* caption) {
        QListWidgetItem* item = v.form->OptionItem(QString::fromUtf8(caption));
        QTest::mouseClick(v.form->chklbOptions->viewport(), Qt::LeftButton, {},
                          v.form->chklbOptions->visualItemRect(item).center());
    };
    click("Markers: Show Text");
    EXPECT_EQ(v.form->lblConfigHelp->text(),
              "Controls whether the text associated with an \"attention\" marker is displayed.");
    click("Show Leaders");  // an option without help clears the label
    EXPECT_EQ(v.form->lblConfigHelp->text(), "");
}

TEST(ConfigForm, FirstRunTakesTheDefaults) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.options.ShowUnits = false;  // left over from another game
    v.g.View.LastCenterX = 99;
    v.Open(12, 7);
    EXPECT_TRUE(v.options.ShowUnits);
    EXPECT_TRUE(v.Checked("Show Units"));
    EXPECT_FALSE(v.Checked("Show Border"));
    EXPECT_EQ(v.g.View.LastCenterX, 0);
    EXPECT_TRUE(v.form->Config.WindowMaxed);
    EXPECT_EQ(v.map->Inputs.FontName, TfrmConfig::InstalledFont("Tahoma"));
}

// Options, fonts, view and window places written for game 12, player 7 come back there after a
// restart; another game or another player of the same settings starts from the defaults.
TEST(ConfigForm, SettingsAreKeptPerGameAndPlayer) {
    ovtest::TempDir dir;
    const QString ini = QString::fromStdString((dir / "Kelvaro.conf").string());
    const QString family = AFontFamily();
    {
        Viewer v(ini);
        EXPECT_FALSE(v.form->SaveOptionConfiguration());  // no turn loaded: nothing written
        EXPECT_TRUE(v.store.Settings().allKeys().isEmpty());

        v.Open(12, 7);
        v.g.StarDate = 310512;
        ToggleFromKeyboard(*v.form, "Show Units");
        ToggleFromKeyboard(*v.form, "Transfers: Animate Lines");
        if (!family.isEmpty()) {
            v.form->cmbMainFont->setCurrentIndex(v.form->cmbMainFont->findText(family));
            v.form->cmbEmpireFont->setCurrentIndex(v.form->cmbEmpireFont->findText(family));
        }
        v.g.Map.XRot = 33;
        v.g.Map.FScale = 2.75f;
        v.g.Map.FCen = TLoc3D(-40, 50, 60, "", 0, 0, 0, 0, TPointType::ptGeneric);
        QWidget unitWindow;
        unitWindow.setGeometry(300, 200, 420, 380);
        v.form->SetToolWindow(TToolWindow::Unit, &unitWindow);
        ASSERT_TRUE(v.form->SaveOptionConfiguration());
        EXPECT_EQ(v.store.Settings().value("Game0012/Player007/CurrentSD").toString(), "310512");
        EXPECT_EQ(v.store.Settings().value("Game0012/Player007/Show Units").toString(), "0");
    }
    {
        Viewer v(ini);
        v.Open(12, 7);
        EXPECT_FALSE(v.options.ShowUnits);
        EXPECT_TRUE(v.options.TransfersAnimateLines);
        EXPECT_FALSE(v.Checked("Show Units"));
        EXPECT_EQ(v.g.View.LastRotation, 33);
        EXPECT_EQ(v.g.View.LastScale, 2.75f);
        EXPECT_EQ(v.g.View.LastCenterX, -40);
        EXPECT_EQ(v.g.View.LastCenterY, 50);
        EXPECT_EQ(v.g.View.LastCenterZ, 60);
        const TWindowPlace unit = v.form->Config.Place(TToolWindow::Unit);
        EXPECT_EQ(unit.Width, 420);
        EXPECT_EQ(unit.Height, 380);
        if (!family.isEmpty()) {
            EXPECT_EQ(v.form->cmbMainFont->currentText(), family);
            EXPECT_EQ(v.map->Inputs.FontName, family.toStdString());
        }

        for (const auto& [game, player] : {std::pair{13, 7}, std::pair{12, 8}}) {
            v.Open(game, player);
            EXPECT_TRUE(v.options.ShowUnits) << game << "/" << player;
            EXPECT_FALSE(v.options.TransfersAnimateLines);
            EXPECT_EQ(v.g.View.LastRotation, 0);
            EXPECT_EQ(v.form->Config.Place(TToolWindow::Unit), (TWindowPlace{100, 100, 1, 1}));
        }
    }
}

TEST(ConfigForm, RootValuesLieBesideTheGames) {
    ovtest::TempDir dir;
    QSettingsStore store(QString::fromStdString((dir / "Kelvaro.conf").string()));
    RegRootWrite(store, "DeviceToken", "ABC123");
    TGameSettings(store, 12, 7).RegWrite("MainFont", "Serif");
    EXPECT_EQ(RegRootRead(store, "DeviceToken"), "ABC123");
    EXPECT_EQ(RegRootRead(store, "SignInEmail", "none"), "none");
    EXPECT_EQ(store.Settings().childGroups(), QStringList{"Game0012"});
    QSettingsStore reopened(QString::fromStdString((dir / "Kelvaro.conf").string()));
    EXPECT_EQ(RegRootRead(reopened, "DeviceToken"), "ABC123");
}

TEST(ConfigForm, CheckMarksDriveTheFlags) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.Open(12, 7);

    // Debug Mode: the log keeps lines and the window shows them.
    v.g.Debug.Log("before");
    ToggleFromKeyboard(*v.form, "Debug Mode");
    EXPECT_TRUE(v.options.DebugMode);
    EXPECT_TRUE(v.g.Map.DebugMode);
    v.g.Debug.Log("after");
    EXPECT_EQ(v.debugBox.Text(), "after");

    // Auto Rotate runs the map's rotation timer.
    ToggleFromKeyboard(*v.form, "Auto Rotate");
    EXPECT_TRUE(v.options.AutoRotate);
    EXPECT_TRUE(v.map->FTimer().isActive());
    ToggleFromKeyboard(*v.form, "Auto Rotate");
    EXPECT_FALSE(v.map->FTimer().isActive());

    // Unchecking Show Border deletes the boundary lines; unchecking another option does not.
    auto boundaryLines = [&] {
        int n = 0;
        for (const auto& l : v.g.Map.FLines) n += l->LineType == TLineType::BoundaryLine;
        return n;
    };
    ToggleFromKeyboard(*v.form, "Show Border");
    EXPECT_TRUE(v.options.ShowBorder);
    v.g.Map.AddLine(0, 0, 0, 10, 0, 0, 0, 0xFFFFFF, TLineType::BoundaryLine, "", 0);
    v.g.Map.AddLine(0, 0, 0, 0, 10, 0, 0, 0xFFFFFF, TLineType::BoundaryLine, "", 0);
    ToggleFromKeyboard(*v.form, "Show Units");
    EXPECT_FALSE(v.options.ShowUnits);
    EXPECT_EQ(boundaryLines(), 2);
    ToggleFromKeyboard(*v.form, "Show Border");
    EXPECT_FALSE(v.options.ShowBorder);
    EXPECT_EQ(boundaryLines(), 0);
}

TEST(ConfigForm, FontListsAndButtons) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.Open(12, 7);
    QSignalSpy visible(v.form.get(), &TfrmConfig::VisibilityChanged);
    QSignalSpy ledger(v.form.get(), &TfrmConfig::LedgerChanged);

    v.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.form.get()));
    ASSERT_EQ(visible.count(), 1);
    EXPECT_TRUE(visible.takeFirst().at(0).toBool());

    // The default font is not installed here: the desktop's own font stands in, by name, in
    // both lists and on the map.
    const QString shown = v.form->cmbMainFont->currentText();
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        EXPECT_EQ(shown, "Tahoma");
    } else {
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(v.form->cmbMainFont->currentIndex(), -1);
        EXPECT_EQ(v.form->cmbEmpireFont->currentText(), shown);
        EXPECT_EQ(v.map->Inputs.FontName, shown.toStdString());
        EXPECT_EQ(TfrmConfig::InstalledFont("Tahoma"), shown.toStdString());
    }

    // A main font takes effect on the map at once; the empire font only after a reload.
    const QString family = AFontFamily();
    if (!family.isEmpty()) {
        v.form->cmbEmpireFont->textActivated(family);
        EXPECT_EQ(v.map->Inputs.FontName, shown.toStdString());
        v.form->cmbMainFont->textActivated(family);
        EXPECT_EQ(v.map->Inputs.FontName, family.toStdString());
    }

    // Bank Draws says what it did in the help line.
    QTest::mouseClick(v.form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(ledger.count(), 1);
    EXPECT_TRUE(v.form->lblConfigHelp->text().startsWith(QStringLiteral("Bank Draws")))
        << v.form->lblConfigHelp->text().toStdString();

    QTest::mouseClick(v.form->SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(v.debugBox.isVisible());
    QTest::mouseClick(v.form->SpeedButton2, Qt::LeftButton);
    EXPECT_FALSE(v.debugBox.isVisible());

    QTest::mouseClick(v.form->btnClose, Qt::LeftButton);
    EXPECT_FALSE(v.form->isVisible());
    ASSERT_EQ(visible.count(), 1);
    EXPECT_FALSE(visible.takeFirst().at(0).toBool());

    // Another stored font this computer lacks stays the setting and says so.
    TGameSettings(v.store, 12, 7).RegWrite("MainFont", "Kelvaro Sans");
    v.Open(12, 7);
    EXPECT_EQ(v.form->cmbMainFont->currentIndex(), -1);
    EXPECT_EQ(v.form->cmbMainFont->placeholderText(), "Kelvaro Sans (not installed)");
}

TEST(ConfigForm, TheHelpLineDescribesTheOptionPointedAtOrJustChanged) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.Open(12, 7);
    v.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.form.get()));
    const auto helpOf = [&](const char* caption) {
        return v.form->OptionItem(QString::fromUtf8(caption))->data(Qt::UserRole + 1).toString();
    };
    // A click on a check box (not the first option): the help line is that option's.
    QListWidgetItem* item = v.form->OptionItem(QStringLiteral("Show Units"));
    const QRect r = v.form->chklbOptions->visualItemRect(item);
    QTest::mouseClick(v.form->chklbOptions->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + 10, r.center().y()));
    ASSERT_EQ(item->checkState(), Qt::Unchecked);
    EXPECT_EQ(v.form->lblConfigHelp->text(), helpOf("Show Units"));
    // The pointer resting on another option.
    QListWidgetItem* other = v.form->OptionItem(QStringLiteral("Show Leaders"));
    emit v.form->chklbOptions->itemEntered(other);
    EXPECT_EQ(v.form->lblConfigHelp->text(), helpOf("Show Leaders"));
}

TEST(ConfigForm, ClosingTheWindowStoresTheOptions) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.Open(12, 7);
    v.form->show();
    ToggleFromKeyboard(*v.form, "Show Units");
    EXPECT_TRUE(LoadOptionConfiguration(v.store, 12, 7, 1920, 1080).Options.ShowUnits);
    v.form->btnClose->click();
    EXPECT_FALSE(LoadOptionConfiguration(v.store, 12, 7, 1920, 1080).Options.ShowUnits);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

TEST(QSettingsStore, ABatchGoesOutTogetherAtItsEnd) {
    ovtest::TempDir dir;
    const QString ini = QString::fromStdString((dir / "Kelvaro.conf").string());
    QSettingsStore store(ini);
    // The file's text (QSettings objects of one process share what is not written yet).
    const auto onDisk = [&](const char* line) {
        return fs::exists(dir / "Kelvaro.conf") &&
               ovtest::ReadFile(dir / "Kelvaro.conf").find(line) != std::string::npos;
    };
    store.SetValue("DeviceToken", "abc");
    EXPECT_TRUE(onDisk("DeviceToken=abc"));  // a single value is written at once
    {
        const SettingsBatch batch(store);
        store.SetValue("Game0012/Player007/LastScale", "2.5");
        store.SetValue("Game0012/Player007/LastRotation", "33");
        EXPECT_FALSE(onDisk("LastScale=2.5"));
    }
    EXPECT_TRUE(onDisk("LastScale=2.5"));
    EXPECT_TRUE(onDisk("LastRotation=33"));
}

}  // namespace
