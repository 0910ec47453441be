#pragma once
// TfrmPlayer: the player window. It shows the own empire (Info tab with the names, the tech
// level and the five investment ratings; the empire orders; results, messages and relations; a
// chart of victory points over the turns) and offers the empire orders on the pages of its
// Orders tab. It also asks the treaty questions: one proposal at a time, after a load every
// pending one with a pause before each. Everything it shows and every order it gives comes from
// PlayerWindowModel.

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "models/PlayerWindowModel.h"
#include "windows/ObjectWindow.h"

class QChart;
class QChartView;
class QComboBox;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTimer;

namespace ov {

class TfrmPlayerMessage;

class TfrmPlayer : public TObjectWindow {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g and options outlive it.
    TfrmPlayer(GameState& g, const TMapOptions& options, QWidget* parent);
    ~TfrmPlayer() override;

    /// Fills the window from the own empire's record and the order and result lists; with
    /// forceShow a hidden window is shown and brought to the front.
    void RefreshData(bool forceShow = false) override;
    /// After a load: the Messages tab, shown, when the turn brought messages from other
    /// players; else the Info tab.
    void ShowAfterLoad();
    /// A turn was loaded: the open page and any treaty round end, the choice boxes and the
    /// chart are filled again.
    void TurnChanged();
    /// Opens a page as its tool-bar command does.
    void OpenPage(PlayerPage page) { OpenPageNumber(static_cast<int>(page)); }

    /// The treaty question for the REPLY order at position; true when it was answered.
    bool GetTreatyResponse(size_t position);
    /// Asks every pending proposal in list order, each after a pause of TreatyPauseMs (a
    /// timer: the window stays live in between). Only on the current turn.
    void AnswerPendingTreaties();
    /// A treaty round is under way (a question is waiting for its pause or open).
    bool TreatyRoundRunning() const;
    int TreatyPauseMs = 250;

    PlayerWindowModel& Model() { return model_; }

    /// The treaty dialog: the answer, none when it was closed without OK. The modal
    /// TfrmTreatyProposal unless replaced.
    std::function<std::optional<TreatyAnswer>(const TreatyQuestion&)> AskTreaty;

    // Tool bar.
    QWidget* pnlPlayerButtons = nullptr;
    QToolButton *btnNameEmpire = nullptr, *btnEmpireManifesto = nullptr, *btnSendMessage = nullptr,
                *btnProposeTreaty = nullptr, *btnBreakTreaty = nullptr, *btnInvestInTech = nullptr,
                *btnMoveCapital = nullptr;
    // Tabs.
    QTabWidget* pcPlayers = nullptr;
    QWidget *tsInfo = nullptr, *tsOrders = nullptr, *tsResults = nullptr, *tsMessages = nullptr,
            *tsRelations = nullptr, *tsVPChart = nullptr;
    // Info tab: in the order of PlayerRatingRows.
    QLabel *lblPlayerName = nullptr, *lblPlayerEmail = nullptr, *lblPlayerTech = nullptr;
    std::array<QProgressBar*, 5> RatingBars{};
    std::array<QLabel*, 5> RatingLabels{};
    // Orders tab.
    QStackedWidget* nbPlayer = nullptr;
    TObjectList* lstPlayerOrders = nullptr;
    QLineEdit* edtEmpireName = nullptr;
    QPlainTextEdit *mmoEmpireManifesto = nullptr, *mmoPlayerMessage = nullptr;
    QComboBox *cbPlayerNames = nullptr, *cbProposeTreatyPlayers = nullptr, *cbBreakTreatyPlayers = nullptr;
    QSpinBox* spnCredits = nullptr;
    QLabel *lblNewCapital = nullptr, *lblCapitalStatus = nullptr;
    /// The OK button of each page.
    PageButtons<PlayerPage> OkButtons{okButtons_};
    // Results, Messages, Relations.
    TObjectList *lstPlayerResults = nullptr, *lstPlayerMessages = nullptr, *lstPlayerRelations = nullptr;
    // VP Chart: Series1 .. Series11 at indices 0 .. 10.
    QChartView* VPChart = nullptr;
    std::array<QLineSeries*, PlayerWindowData::kSeriesCount> Series{};
    /// The message viewer a double-click on a message opens.
    TfrmPlayerMessage* frmPlayerMessage = nullptr;

  private:
    QWidget* BuildInfoTab();
    QWidget* BuildPages();
    QWidget* BuildChartTab();
    /// The chart from the model, as the last load filled it.
    void FillChart();
    void FillChoiceLists();
    void OrderActivated(int row);
    void NextTreatyQuestion();

    PlayerWindowModel model_;
    TreatyRound round_;
    QTimer* treatyTimer_ = nullptr;
};

}  // namespace ov
