#pragma once
// TfrmSystem: the system window. It shows the selected system (Info tab with its resources,
// stocks and facilities, its orders, the turn's results and the leaders there, the ledger) and
// offers the system orders on the pages of its hidden Orders tab. Everything it shows and every
// order it gives comes from SystemWindowModel; the window binds widgets and asks the questions.

#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "models/SystemWindowModel.h"
#include "windows/ObjectWindow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace ov {

class TSlideBar;

class TfrmSystem : public TObjectWindow {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g and options outlive it.
    TfrmSystem(GameState& g, const TMapOptions& options, QWidget* parent);

    /// Fills the window for the selected system; with forceShow a hidden window is shown and
    /// brought to the front.
    void RefreshData(bool forceShow = false) override;
    /// A turn was loaded: the open page ends, the choice lists are filled again.
    void TurnChanged();
    /// The selection changed (map, keys, lists): a page opened for another system is cancelled.
    void SelectionChanged();
    /// Opens a page as its tool-bar command does (false when the command is off).
    bool OpenPage(SystemPage page) { return OpenPageNumber(static_cast<int>(page)); }

    SystemWindowModel& Model() { return model_; }

    /// A double-click on a leader item; on another item with a place: centre the map there.
    std::function<void(int32_t LID)> OnLeaderClicked;
    std::function<void(int32_t x, int32_t y, int32_t z)> OnCenterAt;

    // Tool bar.
    QWidget* pnlSystemButtons = nullptr;
    QToolButton *btnNameSystem = nullptr, *btnBuildFacility = nullptr, *btnSalvageFacility = nullptr,
                *btnBuildUnit = nullptr, *btnTrainColonists = nullptr, *btnTrainSoldiers = nullptr,
                *btnTransportViaHub = nullptr, *btnInvestInTech = nullptr, *btnTrade = nullptr,
                *btnSystemNote = nullptr, *btnSystemWait = nullptr, *btnLinkSystems = nullptr;
    // Tabs.
    QTabWidget* pcSystems = nullptr;
    QWidget *tsInfo = nullptr, *tsOrders = nullptr, *tsResults = nullptr, *tsLeaders = nullptr,
            *tsLedger = nullptr;
    QLabel* lblStatus = nullptr;
    // Info tab.
    QGroupBox* gbSystem = nullptr;
    QLabel *lblSysPop = nullptr, *lblSysIronOre = nullptr, *lblSysTilium = nullptr, *lblSysAgro = nullptr;
    std::array<QLabel*, 7> lblCommodities{};
    std::array<QLabel*, 11> lblFacilities{}, imgFacilities{};
    QLabel *lblSystemNotes = nullptr, *lblSystemMisc = nullptr;
    TObjectList *lstSystemOrders = nullptr, *lstSystemResults = nullptr, *lstSystemLeaders = nullptr;
    // Orders tab.
    QStackedWidget* nbSystem = nullptr;
    QLineEdit* edtSysName = nullptr;
    QGroupBox* gbBuildFacility = nullptr;
    QComboBox *cbFacilityTypes = nullptr, *cbUnitTypes = nullptr;
    QLabel *lblFacilityTypeCost = nullptr, *lblRefundAmt = nullptr, *lblUnitTypeCost = nullptr;
    TSlideBar *sbTrainColonistsQty = nullptr, *sbTrainSoldiersQty = nullptr, *sbSystemWait = nullptr;
    QCheckBox *chkTrainColonistsRecur = nullptr, *chkTrainSoldiersRecur = nullptr;
    QLabel *lblTrainColonistDetails = nullptr, *lblTrainColonistsCost = nullptr,
           *lblTrainSoldierDetails = nullptr, *lblTrainSoldiersCost = nullptr;
    QSpinBox* spnTransportQty = nullptr;
    QComboBox* cbTransportCommodityType = nullptr;
    QCheckBox *chkRecurring = nullptr, *chkAllExcept = nullptr;
    QLabel *lblTransportDest = nullptr, *lblTransportDist = nullptr, *lblTransportRange = nullptr;
    QSpinBox* spnTradeQty = nullptr;
    QComboBox *cbTradeCommodityTypeOut = nullptr, *cbTradeCommodityTypeIn = nullptr;
    QLabel* lblTradeEstimatedQty = nullptr;
    QLineEdit* edtSystemNote = nullptr;
    QCheckBox* chkSystemNoteAsMarker = nullptr;
    QLabel* lblSystemWait = nullptr;
    QLabel *lblLinkDest = nullptr, *lblLinkDist = nullptr;
    QLabel* lblPageStatus = nullptr;
    /// The OK button of each page.
    PageButtons<SystemPage> OkButtons{okButtons_};
    // Ledger tab.
    TListing* lstLedger = nullptr;
    QLabel* lblLedgerTitle = nullptr;
    QButtonGroup* grpLedger = nullptr;
    QToolButton *btnCredits = nullptr, *btnMetals = nullptr, *btnFuel = nullptr, *btnFood = nullptr,
                *btnColonists = nullptr, *btnSoldiers = nullptr;

  private:
    QWidget* BuildInfoTab();
    QWidget* BuildPages();
    QWidget* BuildLedgerTab();
    void FillChoiceLists();
    void ListLedger(const std::string& commodity = {});

    SystemWindowModel model_;
};

}  // namespace ov
