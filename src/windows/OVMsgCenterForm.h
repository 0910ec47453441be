#pragma once
// TfrmMessageGrid: the message center. Every result of the turn is one row of a sortable table
// (what happened, where, to which object, its category and priority words); the message of the
// current row shows in full below the table (and in a tooltip over it); "Show Markers" keeps
// only the map markers; a double-click (or Return) on a row with a place hands the place to the
// main window, which centres the map there. The visible table can be saved as CSV from the
// Export button or the table's context menu. The rows come from MessageCenterModel.

#include <QWidget>
#include <functional>
#include <vector>

#include "models/MessageCenterModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace ov {

class GameState;
class MessageTableModel;
class MessageFilter;

class TfrmMessageGrid : public QWidget {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g outlives it.
    TfrmMessageGrid(const GameState& g, QWidget* parent);
    ~TfrmMessageGrid() override;

    /// Rebuilds the rows from the turn's results (after every load; a hidden window when it is
    /// next shown). The sort stays, the "Show Markers" filter is applied again and the first
    /// visible row selected.
    void FillMessageList();
    /// Shows the window when forceShow (the toolbar button), brought to the front.
    void RefreshData(bool forceShow = false);
    /// "Show Markers" changed: only marker rows stay (or all rows again); the first visible row
    /// is selected.
    void CheckBox1Click();
    /// A double-click on the shown row: its place goes to OnPlaceActivated unless it is 0/0/0.
    void ActivateRow(int shownRow);
    /// Saves the visible rows and columns, in the shown order, as CSV (ChooseFile asks where).
    void ExportCsv();

    /// The model row behind a shown row (nullptr outside the table).
    const MessageRow* RowAt(int shownRow) const;
    int ShownRowCount() const;

    /// Receives the place of a double-clicked row.
    std::function<void(int32_t x, int32_t y, int32_t z)> OnPlaceActivated;
    /// Asks for the CSV file to write (gets a suggested name; empty on Cancel). A Save dialog
    /// unless replaced.
    std::function<QString(const QString&)> ChooseFile;
    /// Shows an export failure; a message box unless replaced.
    std::function<void(const QString&)> ShowMessage;
    /// Hears where an export saved its file (SavedToText), for the main window's status bar.
    std::function<void(const QString&)> OnSaved;

    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btnExportCsv = nullptr;
    QLabel* lblMsgCount = nullptr;
    QTableView* grMessages = nullptr;
    /// The current row's message in full, wrapped.
    QLabel* lblMsgDetail = nullptr;

  signals:
    void VisibilityChanged(bool visible);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void SelectFirstRow();
    void ShowDetail();
    void UpdateCount();
    void FitColumns();
    void FitMessageColumn();

    /// The widest the place column is fitted, and the narrowest the message column gets.
    static constexpr int kPlaceWidth = 180;
    /// Texts measured per column when the columns are fitted (the longest ones).
    static constexpr size_t kMeasuredTexts = 12;
    static constexpr int kMessageWidth = 260;
    void SortBy(int column);

    const GameState& g_;
    std::vector<MessageRow> rows_;
    MessageTableModel* model_ = nullptr;
    MessageFilter* proxy_ = nullptr;
    bool rowsStale_ = true;
};

}  // namespace ov
