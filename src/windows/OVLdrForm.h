#pragma once
// TfrmLeader: the leader window. It shows the selected leader (Info tab with its place, the
// empire it serves, its health, skills and notes, and its orders; the turn's results) and
// offers the leader orders on the pages of its hidden Orders tab: rename, report to (release or
// move a prisoner), train, mission, note and wait. Everything it shows and every order it gives
// comes from LeaderWindowModel; the window binds widgets and asks the questions.

#include <QWidget>
#include <functional>
#include <map>

#include "models/LeaderWindowModel.h"
#include "windows/ObjectWindow.h"

class QComboBox;
class QLineEdit;

namespace ov {

class TSlideBar;

class TfrmLeader : public TObjectWindow {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g and options outlive it.
    TfrmLeader(GameState& g, const TMapOptions& options, QWidget* parent);

    /// Fills the window for the selected leader; with forceShow a hidden window is shown.
    void RefreshData(bool forceShow = false) override;
    /// A turn was loaded: the open page ends, the skill and mission lists are filled again.
    void TurnChanged();
    /// The selection changed: a page opened for another leader is cancelled; the window shows.
    void SelectionChanged();
    /// Opens a page as its button does (false when the button is off).
    bool OpenPage(LeaderPage page) { return OpenPageNumber(static_cast<int>(page)); }

    LeaderWindowModel& Model() { return model_; }

    std::function<void(int32_t x, int32_t y, int32_t z)> OnCenterAt;

    // Order buttons.
    QWidget* pnlLeaderButtons = nullptr;
    QToolButton *btnNameLeader = nullptr, *btnLeaderReportTo = nullptr, *btnTrainLeader = nullptr,
                *btnStartMission = nullptr, *btnLeaderNote = nullptr, *btnLeaderWait = nullptr;
    QTabWidget* pcLeaders = nullptr;
    QWidget *tsInfo = nullptr, *tsOrders = nullptr, *tsResults = nullptr;
    QLabel* lblStatus = nullptr;
    // Info tab.
    QGroupBox* gbLeader = nullptr;
    QLabel *lblLeaderLoc = nullptr, *lblLeaderPlr = nullptr, *lblLeaderHealth = nullptr,
           *lblLeaderSkills = nullptr, *lblLeaderNotes = nullptr;
    TObjectList *lstLeaderOrders = nullptr, *lstLeaderResults = nullptr;
    // Orders tab.
    QStackedWidget* nbLeader = nullptr;
    QLineEdit *edtLeaderName = nullptr, *edtLeaderNote = nullptr;
    QGroupBox* gbLeaderReportTo = nullptr;
    QLabel *lblLeaderReportToDest = nullptr, *lblLeaderReportToDist = nullptr,
           *lblLeaderReportToTime = nullptr;
    QComboBox *cbSkillTypes = nullptr, *cbMissionTypes = nullptr;
    QLabel *lblSkillCost = nullptr, *lblMissionSkillCost = nullptr, *lblMissionRisk = nullptr,
           *lblMissionDirections = nullptr, *lblMissionDest = nullptr;
    TSlideBar* sbLeaderWait = nullptr;
    QLabel* lblLeaderWait = nullptr;
    QLabel* lblPageStatus = nullptr;
    PageButtons<LeaderPage> OkButtons{okButtons_};

  private:
    QWidget* BuildInfoTab();
    QWidget* BuildPages();

    LeaderWindowModel model_;
};

}  // namespace ov
