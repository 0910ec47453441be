// Every text of the object windows fits the space it has, in the default workspace at 1366 x 768
// and at 1920 x 1080: on the Info tab of each of the player's systems, ships and leaders, on every
// other tab and on every order page (a far destination picked, so that the fuel hint shows), no
// label is lower than its wrapped text or narrower than a text that does not wrap, and no text or
// button reaches past what the dock shows. An order item cut short shows whole in its tooltip.
// With OV_SHOT_DIR set, each view of the first object of a kind is saved there as a PNG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "DemoViewer.h"
#include "TestSupport.h"
#include "config/MapOptions.h"
#include "game/Fields.h"
#include "game/RecordFields.h"
#include "orders/OrderLine.h"
#include "session/GameState.h"
#include "shell/OVViewerU.h"
#include "shell/Workspace.h"
#include "starmap/ThreeD.h"
#include "windows/OVChangesForm.h"
#include "windows/OVCheckForm.h"
#include "windows/OVDataGridForm.h"
#include "windows/OVLdrForm.h"
#include "windows/OVMsgCenterForm.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVReplay.h"
#include "windows/OVSysForm.h"
#include "windows/OVUnitForm.h"
#include "windows/ObjectList.h"
#include "windows/QSettingsStore.h"

namespace {

using namespace ov;

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Where a label's text starts and ends across the label, by its alignment.
std::pair<int, int> TextSpan(const QLabel* l) {
    const int text = std::min(l->width(), l->sizeHint().width());
    const Qt::Alignment a = l->alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight) return {l->width() - text, l->width()};
    if (a & Qt::AlignHCenter) return {(l->width() - text) / 2, (l->width() + text) / 2};
    return {0, text};
}

// What of a window's texts does not fit (empty when all do): "name: why" per text. Tables and
// lists may scroll sideways when tablesScroll.
std::vector<std::string> CutTexts(const QWidget* window, const QWidget* viewport, bool tablesScroll = false) {
    std::vector<std::string> out;
    const auto pastTheDock = [&](const QWidget* w, int right, const QString& name) {
        const int at = w->mapTo(viewport, QPoint(right, 0)).x();
        if (at > viewport->width() + 1)
            out.push_back(QStringLiteral("%1: ends at %2, the dock shows %3")
                              .arg(name)
                              .arg(at)
                              .arg(viewport->width())
                              .toStdString());
    };
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->isWindow() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        const QString name = l->objectName().isEmpty() ? l->text().left(30) : l->objectName();
        if (l->wordWrap()) {
            const int needed = l->heightForWidth(l->width());
            if (l->height() + 1 < needed)
                out.push_back(QStringLiteral("%1: %2 high, needs %3")
                                  .arg(name)
                                  .arg(l->height())
                                  .arg(needed)
                                  .toStdString());
        } else if (l->sizeHint().width() > l->width() + 1) {
            out.push_back(QStringLiteral("%1: %2 wide, needs %3")
                              .arg(name)
                              .arg(l->width())
                              .arg(l->sizeHint().width())
                              .toStdString());
        }
        pastTheDock(l, TextSpan(l).second, name);
    }
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) pastTheDock(b, b->width(), b->text());
    // A list with lines wider than itself (the ledger's figures at the right).
    for (const QAbstractScrollArea* a : window->findChildren<QAbstractScrollArea*>())
        if (!tablesScroll && a->isVisible() && a->horizontalScrollBar()->isVisible())
            out.push_back(a->objectName().toStdString() + ": scrolls sideways");
    return out;
}

// The order items drawn shorter than their text: a tooltip over each shows it whole.
std::vector<std::string> ItemsWithoutWholeTooltips(TObjectList* list) {
    std::vector<std::string> out;
    if (!list->isVisible()) return out;
    const QFontMetrics fm(list->font());
    for (int row = 0; row < list->count(); ++row) {
        const QRect r = list->visualItemRect(list->item(row));
        const std::string text = list->Item(row).Text;
        if (r.isEmpty() || fm.horizontalAdvance(QString::fromStdString(text)) <= r.width() - 8) continue;
        QHelpEvent e(QEvent::ToolTip, r.center(), list->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(list->viewport(), &e);
        if (QToolTip::text().toStdString() != text) out.push_back(text);
        QToolTip::hideText();
    }
    return out;
}

struct Viewer {
    explicit Viewer(QSize size) : store(QString::fromStdString((dir.path() / "settings.ini").string())) {
        ovtest::WriteDemoGame(dir.path());
        EXPECT_EQ(SetUpFolders(dir.path().string(), g.Dirs), "");
        form = std::make_unique<TForm1>(g, options, store);
        ovtest::Quieten(*form);
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        form->show();
        form->LoadTurnFile(g.Dirs.TurnsFolder + "OV001D3105P03A.OVT");
        Settle();
    }
    ovtest::TempDir dir;
    GameState g;
    TMapOptions options;
    QSettingsStore store;
    std::unique_ptr<TForm1> form;
};

// One object window: how to select each object it shows, its tabs, its pages and their number.
struct Shown {
    const char* Name;
    TObjectWindow* Window;
    QTabWidget* Tabs;
    std::vector<int32_t> Objects;
    std::function<void(int32_t)> Select;
    std::function<bool(int)> Open;
    int Pages;
    std::vector<TObjectList*> OrderLists;
};

std::vector<int32_t> OwnIDs(const RecordList& list, int ownerField, int idField, int32_t player) {
    std::vector<int32_t> out;
    for (std::string_view l : list)
        if (IntField(l, ownerField) == player) out.push_back(IntField(l, idField));
    return out;
}

}  // namespace

TEST(TextFit, EveryTextOfTheObjectWindowsFitsItsSpace) {
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        Viewer v(size);
        TForm1& f = *v.form;
        GameState& g = v.g;
        const char* shots = std::getenv("OV_SHOT_DIR");
        // The lists share the right column with the object windows at 1366: the object windows
        // get the whole column here, as after closing the Changes window.
        f.tbChanges->trigger();
        const std::vector<Shown> windows = {
            {"system",
             f.frmSystem,
             f.frmSystem->pcSystems,
             OwnIDs(g.SystemList, sfOwner, sfSystemID, g.PlayerNum),
             [&](int32_t id) { f.SystemClicked(id, false, false); },
             [&](int p) { return f.frmSystem->OpenPage(static_cast<SystemPage>(p)); },
             static_cast<int>(SystemPage::LinkSystems),
             {f.frmSystem->lstSystemOrders}},
            {"unit",
             f.frmUnit,
             f.frmUnit->pcUnits,
             OwnIDs(g.UnitList, ufOwner, ufUnitID, g.PlayerNum),
             [&](int32_t id) { f.UnitClicked(id, false, false); },
             [&](int p) { return f.frmUnit->OpenPage(static_cast<UnitPage>(p)); },
             static_cast<int>(UnitPage::UnitWait),
             {f.frmUnit->lstUnitOrders}},
            {"leader",
             f.frmLeader,
             f.frmLeader->pcLeaders,
             OwnIDs(g.LeaderList, lfOwner, lfLeaderID, g.PlayerNum),
             [&](int32_t id) { f.LeaderClicked(id, false); },
             [&](int p) { return f.frmLeader->OpenPage(static_cast<LeaderPage>(p)); },
             static_cast<int>(LeaderPage::LeaderWait),
             {f.frmLeader->lstLeaderOrders}},
            {"player",
             f.frmPlayer,
             f.frmPlayer->pcPlayers,
             {g.PlayerNum},
             [](int32_t) {},
             [&](int p) {
                 f.frmPlayer->OpenPage(static_cast<PlayerPage>(p));
                 return true;
             },
             static_cast<int>(PlayerPage::MoveCapital),
             {f.frmPlayer->lstPlayerOrders}},
        };
        for (const Shown& w : windows) {
            ASSERT_FALSE(w.Objects.empty()) << w.Name;
            w.Window->RefreshData(true);
            f.Workspace->Raise(w.Window);
            Settle();
            auto* scroll = static_cast<QScrollArea*>(f.Workspace->DockOf(w.Window)->widget());
            const auto look = [&](const QString& what, bool shot) {
                Settle();
                EXPECT_EQ(CutTexts(w.Window, scroll->viewport()), std::vector<std::string>{})
                    << w.Name << " " << what.toStdString();
                for (TObjectList* list : w.OrderLists)
                    EXPECT_EQ(ItemsWithoutWholeTooltips(list), std::vector<std::string>{})
                        << w.Name << " " << what.toStdString();
                if (shots && shot)
                    f.grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                      .arg(QString::fromUtf8(shots), QString::fromUtf8(w.Name), what)
                                      .arg(size.width()));
            };
            // The Info tab of every object of the kind.
            for (const int32_t id : w.Objects) {
                w.Select(id);
                w.Window->RefreshData(true);
                look(QStringLiteral("info-%1").arg(id), id == w.Objects.front());
            }
            w.Select(w.Objects.front());
            for (int t = 1; t < w.Tabs->count(); ++t) {
                if (!w.Tabs->isTabVisible(t)) continue;
                w.Tabs->setCurrentIndex(t);
                look(w.Tabs->tabText(t).toLower().replace(QLatin1Char(' '), QLatin1Char('-')), true);
            }
            w.Window->ShowInfo();
            for (int p = 1; p <= w.Pages; ++p) {
                if (!w.Open(p)) continue;
                // The system farthest away picked: the unit's pages show what the ship will lack.
                if (w.Window == f.frmUnit && g.Pick.PickingDest) {
                    const TLoc3D& u = *g.SelUnitObj;
                    const auto far = std::max_element(g.Map.FSystems.begin(), g.Map.FSystems.end(),
                                                      [&u](const auto& a, const auto& b) {
                                                          return Distance3D(u.X, u.Y, u.Z, a->X, a->Y, a->Z) <
                                                                 Distance3D(u.X, u.Y, u.Z, b->X, b->Y, b->Z);
                                                      });
                    f.ThreeD1->OnDestPicked(1, (*far)->ID);
                }
                // More colonists than the hold takes: the Load page says so.
                if (w.Window == f.frmUnit && p == static_cast<int>(UnitPage::Load)) {
                    f.frmUnit->cbLoadCommodity->setCurrentText(QStringLiteral("Colonists"));
                    f.frmUnit->spinLoadQty->setValue(500);
                    EXPECT_TRUE(f.frmUnit->lblLoadHint->isVisible());
                }
                look(QStringLiteral("page%1").arg(p), true);
                w.Window->ShowInfo();
            }
        }
    }
}

// The lists (data grid, message center, order check, changes, battle replay) in their docks at
// both sizes: their texts fit too, while their tables may scroll sideways.
TEST(TextFit, TheListWindowsFitTheirDocks) {
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        Viewer v(size);
        TForm1& f = *v.form;
        f.frmReplay->DoReplay(0, -2, -14, 11);  // a battle of the demo's newest turn
        f.frmCheck->RefreshData(true);
        f.frmDataGrid->RefreshData(true);
        f.frmMessages->RefreshData(true);
        for (QWidget* w : std::initializer_list<QWidget*>{f.frmDataGrid, f.frmMessages, f.frmCheck,
                                                          f.frmChanges, f.frmReplay}) {
            f.Workspace->Raise(w);
            Settle();
            ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
            auto* scroll = static_cast<QScrollArea*>(f.Workspace->DockOf(w)->widget());
            EXPECT_EQ(CutTexts(w, scroll->viewport(), true), std::vector<std::string>{})
                << w->objectName().toStdString();
            if (const char* shots = std::getenv("OV_SHOT_DIR"))
                f.grab().save(QStringLiteral("%1/%2-%3.png")
                                  .arg(QString::fromUtf8(shots), w->objectName())
                                  .arg(size.width()));
        }
    }
}

// In the classic layout an object window is a window of its own: made lower than its wrapped
// texts need at its width, it grows back, so that no text is cut at the top and bottom.
TEST(TextFit, AWindowOfItsOwnIsNeverLowerThanItsTexts) {
    Viewer v(QSize(1366, 768));
    TForm1& f = *v.form;
    f.UnitClicked(5001, false, false);  // the starbase: a long type, modules and the stock there
    f.SystemClicked(v.g.CapitalSID, false, false);
    f.LeaderClicked(701, false);
    f.Workspace->SetClassic(true);
    for (TObjectWindow* w :
         std::initializer_list<TObjectWindow*>{f.frmUnit, f.frmSystem, f.frmLeader, f.frmPlayer}) {
        w->RefreshData(true);
        for (const QSize s : {QSize(700, 300), QSize(420, 300)}) {
            w->resize(s);
            Settle();
            EXPECT_GT(w->height(), s.height() - 1) << w->objectName().toStdString();
            EXPECT_EQ(CutTexts(w, w), std::vector<std::string>{})
                << w->objectName().toStdString() << " " << s.width() << " x " << s.height();
        }
    }
}
