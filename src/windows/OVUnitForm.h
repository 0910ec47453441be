#pragma once
// TfrmUnit: the unit window. It shows the selected unit (Info tab with its type, place, crew,
// modules, cargo and leaders, its orders with the time, fuel and distance each one spends and
// the timeline strip, the turn's results and the leaders aboard) and offers the unit orders on
// the pages of its hidden Orders tab. Everything it shows and every order it gives comes from
// UnitWindowModel; the window binds widgets and asks the questions.

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "models/UnitWindowModel.h"
#include "windows/ObjectWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ov {

class TSlideBar;
class TTimelineStrip;

class TfrmUnit : public TObjectWindow {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g and options outlive it.
    TfrmUnit(GameState& g, const TMapOptions& options, QWidget* parent);

    /// Fills the window for the selected unit; with forceShow a hidden window is shown.
    void RefreshData(bool forceShow = false) override;
    /// A turn was loaded: the open page ends, the choice lists are filled again.
    void TurnChanged();
    /// The selection changed: a page opened for another unit is cancelled.
    void SelectionChanged();
    /// The pointer rests on an object of the map while this window waits for a destination (1
    /// system, 2 unit; 0 when it left): the Move and Jump pages show the trip to it.
    void DestinationHovered(int kind, int32_t id);
    /// Opens a page as its button does (false when the button is off).
    bool OpenPage(UnitPage page) { return OpenPageNumber(static_cast<int>(page)); }

    UnitWindowModel& Model() { return model_; }

    std::function<void(int32_t LID)> OnLeaderClicked;
    std::function<void(int32_t x, int32_t y, int32_t z)> OnCenterAt;
    /// A double-click on a result with a place; OnCenterAt when not set.
    std::function<void(int32_t x, int32_t y, int32_t z)> OnResultAt;

    // Order buttons.
    QWidget* pnlUnitButtons = nullptr;
    QToolButton *btnNameUnit = nullptr, *btnMoveUnit = nullptr, *btnJumpUnit = nullptr,
                *btnBuildModule = nullptr, *btnPrivateer = nullptr, *btnUnitLoad = nullptr,
                *btnUnitUnload = nullptr, *btnChangePosture = nullptr, *btnDetailedScan = nullptr,
                *btnSelfDestruct = nullptr, *btnUnitNote = nullptr, *btnUnitWait = nullptr;
    QTabWidget* pcUnits = nullptr;
    QWidget *tsInfo = nullptr, *tsOrders = nullptr, *tsResults = nullptr, *tsLeaders = nullptr;
    QLabel* lblStatus = nullptr;
    // Info tab.
    QLabel *lblUnitType = nullptr, *lblUnitLocation = nullptr, *lblUnitCrew = nullptr,
           *lblUnitPosture = nullptr, *lblUnitModules = nullptr, *lblUnitFreeSpaces = nullptr,
           *lblCargoSpace = nullptr, *lblUnitStockpile = nullptr, *lblUnitLeaders = nullptr,
           *lblUnitNotes = nullptr, *lblSystemStockpile = nullptr;
    TObjectList *lstUnitOrders = nullptr, *lstUnitResults = nullptr, *lstUnitLeaders = nullptr;
    QLabel *lblUnitSpendValues = nullptr, *lblUnitSpendValuesTot = nullptr;
    TTimelineStrip* pbTimeline = nullptr;
    // Orders tab.
    QStackedWidget* nbUnit = nullptr;
    QLineEdit *edtUnitName = nullptr, *edtUnitNote = nullptr;
    TSlideBar *sbSpeed = nullptr, *sbUnitWait = nullptr;
    QLabel *lblSpeed = nullptr, *lblUnitDest = nullptr, *lblUnitMoveDist = nullptr,
           *lblUnitMoveTotalDist = nullptr;
    QLabel *lblJumpDest = nullptr, *lblUnitJumpDist = nullptr, *lblUnitJumpTotalDist = nullptr;
    /// In red: the ship will not have the fuel for the leg (Move, Jump), the cargo does not fit
    /// or the unload takes more than is aboard (Load, Unload).
    QLabel *lblUnitMoveFuel = nullptr, *lblUnitJumpFuel = nullptr, *lblLoadHint = nullptr,
           *lblUnloadHint = nullptr;
    QComboBox *cbModuleTypes = nullptr, *cbPosture = nullptr, *cbLoadCommodity = nullptr,
              *cbUnloadCommodity = nullptr;
    QLabel *lblModuleTypeCost = nullptr, *lblPrivateerCost = nullptr;
    QGroupBox* gbPrivateer = nullptr;
    QSpinBox *spinLoadQty = nullptr, *spinUnLoadQty = nullptr;
    QCheckBox *chkLoadAllExcept = nullptr, *chkUnloadAllExcept = nullptr;
    QLabel *lblCargoRequired = nullptr, *lblCargoSpaceAvailable = nullptr;
    QLabel *lblUnitLoadCurrLoc = nullptr, *lblUnitUnloadCurrLoc = nullptr, *lblUnitLoadFromDest = nullptr,
           *lblUnitUnloadToDest = nullptr;
    QRadioButton *rbProbe = nullptr, *rbSensorBuoy = nullptr, *rbMinefield = nullptr;
    QLabel *lblProbeLocation = nullptr, *lblProbeDistance = nullptr, *lblProbeHelp = nullptr;
    QLabel* lblUnitWait = nullptr;
    QLabel* lblPageStatus = nullptr;
    PageButtons<UnitPage> OkButtons{okButtons_};

  private:
    QWidget* BuildInfoTab();
    QWidget* BuildPages();
    void FillChoiceLists();
    void ShowSpend();

    UnitWindowModel model_;
};

}  // namespace ov
