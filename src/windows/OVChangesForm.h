#pragma once
// TfrmChanges: the Changes window. It shows what changed since the previous turn, by category
// with counts (ChangesModel), and in a tab of its own where the previous turn's forecast went
// otherwise; a filter box narrows both lists. A double-click (or Return) on a row asks the main
// window to select its object and centre the map on it.

#include <QWidget>
#include <functional>

#include "models/ChangesModel.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ov {

class TfrmChanges : public QWidget {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window).
    explicit TfrmChanges(QWidget* parent);

    /// Shows comparison (the lists keep the typed filter).
    void SetComparison(TurnComparison comparison);
    const ChangesModel& Model() const { return model_; }
    /// The lists shown again; with forceShow a hidden window is shown (its comparison is made
    /// by the main window when it shows).
    void RefreshData(bool forceShow = false);

    /// A row was double-clicked (or Return pressed on it).
    std::function<void(const ChangeRow&)> OnActivate;

    QLabel* lblSummary = nullptr;
    QLineEdit* edtFilter = nullptr;
    QTabWidget* tabs = nullptr;
    QTreeWidget *tvChanges = nullptr, *lvForecast = nullptr;

  signals:
    void VisibilityChanged(bool visible);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    ChangesModel model_;
    ChangesView view_;
    void Refill();
    void Activate(QTreeWidgetItem* item);
};

}  // namespace ov
