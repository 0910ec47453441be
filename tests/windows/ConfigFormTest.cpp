#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestSupport.h"
#include "config/SettingsStore.h"
#include "session/GameState.h"
#include "session/ViewerSettings.h"
#include "windows/OVConfigForm.h"
#include "windows/OVDebugForm.h"
#include "windows/QSettingsStore.h"

namespace {

using namespace ov;

// One viewer's worth of configuration: game state, option flags, the settings over a settings
// file of the test's own, the debug log window and the configuration window, which the test
// wires as the main window does: a change applies the settings, closing stores them.
struct Viewer {
    explicit Viewer(const QString& iniFile) : store(iniFile), settings(g, options, store) {
        settings.InstalledFont = &TfrmConfig::InstalledFont;
        form = std::make_unique<TfrmConfig>(g, settings);
        form->SetDebugBox(&debugBox);
        form->OnOptionChanged = [this](const std::string& caption) {
            changed.push_back(caption);
            settings.Apply(caption);
        };
        form->OnMainFontChanged = [this] { ++mainFontChanges; };
        form->OnHidden = [this] { settings.Save(); };
        debugBox.Attach(g.Debug);
    }
    ~Viewer() { debugBox.Detach(); }

    void Open(int32_t game, int32_t player) {
        g.GameNum = game;
        g.PlayerNum = player;
        settings.Load(g.GameNum, g.PlayerNum, 1920, 1080);
        form->ShowSettings();
        settings.Apply();
        settings.TurnShown = true;  // as the main window says after a turn loaded
    }
    bool Checked(const char* caption) const {
        return form->OptionItem(QString::fromUtf8(caption))->checkState() == Qt::Checked;
    }

    GameState g;
    TMapOptions options;
    QSettingsStore store;
    TViewerSettings settings;
    TDebugBox debugBox;
    std::unique_ptr<TfrmConfig> form;
    /// The options the window asked to apply, in order, and the main fonts it chose.
    std::vector<std::string> changed;
    int mainFontChanges = 0;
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

// The window shows the settings read: the check marks and the fonts, the default font under the
// name of the font that stands in for it.
TEST(ConfigForm, ShowsTheSettingsRead) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.options.ShowUnits = false;  // left over from another game
    v.Open(12, 7);
    EXPECT_TRUE(v.Checked("Show Units"));
    EXPECT_FALSE(v.Checked("Show Border"));
    const QString shown = QString::fromStdString(TfrmConfig::InstalledFont("Tahoma"));
    EXPECT_EQ(v.form->cmbMainFont->currentText(), shown);
    EXPECT_EQ(v.form->cmbEmpireFont->currentText(), shown);
    EXPECT_TRUE(v.changed.empty());  // showing edits nothing
}

// The fonts chosen in the lists are the ones stored and shown again after a restart; a choice
// in the lists reaches the settings however it is made.
TEST(ConfigForm, TheFontListsChooseTheStoredFonts) {
    ovtest::TempDir dir;
    const QString ini = QString::fromStdString((dir / "Kelvaro.conf").string());
    const QString family = AFontFamily();
    if (family.isEmpty()) GTEST_SKIP() << "no fonts on this desktop";
    {
        Viewer v(ini);
        v.Open(12, 7);
        ToggleFromKeyboard(*v.form, "Show Units");
        v.form->cmbMainFont->setCurrentIndex(v.form->cmbMainFont->findText(family));
        v.form->cmbEmpireFont->setCurrentIndex(v.form->cmbEmpireFont->findText(family));
        EXPECT_EQ(v.settings.MainFontChosen, family.toStdString());
        ASSERT_TRUE(v.settings.Save());
        EXPECT_EQ(v.store.Settings().value("Game0012/Player007/Show Units").toString(), "0");
    }
    {
        Viewer v(ini);
        v.Open(12, 7);
        EXPECT_FALSE(v.Checked("Show Units"));
        EXPECT_EQ(v.form->cmbMainFont->currentText(), family);
        EXPECT_EQ(v.form->cmbEmpireFont->currentText(), family);
        EXPECT_EQ(v.options.MainFont, family.toStdString());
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

// A check mark changed here sets its flag in the settings and asks for the settings to be
// applied, naming the option; the debug log shows lines once Debug Mode is applied.
TEST(ConfigForm, CheckMarksEditTheSettings) {
    ovtest::TempDir dir;
    Viewer v(QString::fromStdString((dir / "Kelvaro.conf").string()));
    v.Open(12, 7);

    v.g.Debug.Log("before");
    ToggleFromKeyboard(*v.form, "Debug Mode");
    EXPECT_TRUE(v.options.DebugMode);
    EXPECT_TRUE(v.g.Map.DebugMode);
    v.g.Debug.Log("after");
    EXPECT_EQ(v.debugBox.Text(), "after");

    ToggleFromKeyboard(*v.form, "Auto Rotate");
    EXPECT_TRUE(v.options.AutoRotate);
    ToggleFromKeyboard(*v.form, "Show Border");
    EXPECT_TRUE(v.options.ShowBorder);
    ToggleFromKeyboard(*v.form, "Show Border");
    EXPECT_FALSE(v.options.ShowBorder);
    EXPECT_EQ(v.changed,
              (std::vector<std::string>{"Debug Mode", "Auto Rotate", "Show Border", "Show Border"}));

    // Options changed elsewhere show when the window is shown again.
    v.options.ShowUnits = false;
    v.form->show();
    EXPECT_FALSE(v.Checked("Show Units"));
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
    // both lists and in the settings.
    const QString shown = v.form->cmbMainFont->currentText();
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        EXPECT_EQ(shown, "Tahoma");
    } else {
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(v.form->cmbMainFont->currentIndex(), -1);
        EXPECT_EQ(v.form->cmbEmpireFont->currentText(), shown);
        EXPECT_EQ(v.options.EmpireFont, shown.toStdString());
        EXPECT_EQ(TfrmConfig::InstalledFont("Tahoma"), shown.toStdString());
    }

    // A main font is for the map at once; the empire font only after a reload.
    const QString family = AFontFamily();
    if (!family.isEmpty()) {
        v.form->cmbEmpireFont->textActivated(family);
        EXPECT_EQ(v.options.EmpireFont, family.toStdString());
        EXPECT_EQ(v.mainFontChanges, 0);
        v.form->cmbMainFont->textActivated(family);
        EXPECT_EQ(v.options.MainFont, family.toStdString());
        EXPECT_EQ(v.mainFontChanges, 1);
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
