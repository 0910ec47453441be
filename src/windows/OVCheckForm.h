#pragma once
// TfrmCheck: the order check window. It lists what CheckOrders finds in the loaded turn's
// orders, errors first, each with its object, its order and what is wrong; a double-click (or
// Return) on a finding asks the main window to select the object and open its window on that
// order. "Check Again" runs the check anew; every refresh does too.

#include <QWidget>
#include <functional>
#include <vector>

#include "orders/OrderCheck.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ov {

class GameState;

class TfrmCheck : public QWidget {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g outlives it.
    TfrmCheck(GameState& g, QWidget* parent);

    /// Runs the check and lists its findings; with forceShow a hidden window is shown.
    void RefreshData(bool forceShow = false);
    /// The findings listed.
    const std::vector<OrderFinding>& Findings() const { return findings_; }

    /// What the check needs to know beyond the game (the turn mailbox's closed turn).
    std::function<OrderCheckOptions()> Options;
    /// A finding was double-clicked: select its object and show its order.
    std::function<void(const OrderFinding&)> OnFindingActivated;

    QLabel *lblSummary = nullptr, *lblDetails = nullptr;
    QTreeWidget* lvFindings = nullptr;
    QPushButton* btnCheckAgain = nullptr;

  signals:
    void VisibilityChanged(bool visible);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    GameState& g_;
    std::vector<OrderFinding> findings_;
    void Activate(int row);
    void ShowDetails();
};

}  // namespace ov
