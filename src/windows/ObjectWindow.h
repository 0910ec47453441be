#pragma once
// TObjectWindow: the frame the object windows (system, unit, leader, player) share. It holds the
// tool bar of order commands, the status line, the tabs with the Orders tab and its notebook of
// order pages, each page's OK and Cancel, Return, Esc and F9, the editing of the order list
// (Delete with its question, drag and drop, Esc and double-clicks in the lists) and what a page
// with a destination pick session does when a destination is picked. A window declares its
// pages (PageSpec) and its own tabs; its model opens, cancels and ends the pages.

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "models/SystemWindowModel.h"
#include "windows/FormParts.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace ov {

class GameState;
class TObjectList;
struct TMapOptions;

/// One order page as its window declares it: PageSpec(page, title, body).WithOk(...)...
struct PageSpec {
    PageSpec(int page, QString title, QWidget* body) : Page(page), Title(std::move(title)), Body(body) {}
    PageSpec& WithOk(std::function<std::optional<PageResult>()> ok) {
        Ok = std::move(ok);
        return *this;
    }
    PageSpec& WithReady(std::function<bool()> ready) {
        Ready = std::move(ready);
        return *this;
    }
    PageSpec& WithShow(std::function<void()> show) {
        Show = std::move(show);
        return *this;
    }
    PageSpec& WithOpen(std::function<void()> open) {
        Open = std::move(open);
        return *this;
    }
    PageSpec& PickingDestination() {
        Picks = true;
        return *this;
    }
    PageSpec& ShownOn(int page) {
        SharesPage = page;
        return *this;
    }

    /// The model's page number (its page enum).
    int Page = 0;
    QString Title;
    /// The page's controls, shown in a group box titled Title above OK and Cancel.
    QWidget* Body = nullptr;
    /// OK: the model's result for the page's inputs; none when the player declined a question.
    std::function<std::optional<PageResult>()> Ok;
    /// Whether OK can be pressed (the model's rule for the page's inputs); always when empty.
    std::function<bool()> Ready;
    /// Fills the page's labels from its inputs and the model, before Ready is asked.
    std::function<void()> Show;
    /// Sets the page's inputs as it opens (after the notebook shows it), and its focus.
    std::function<void()> Open;
    /// The page runs a destination pick session: the page status says what the model thinks of
    /// the picked destination (DestinationStatus), and the map hears its opening and closing
    /// (MapFollows::PickingPages).
    bool Picks = false;
    /// Another page whose widgets and OK this one shows (salvage on the build page); 0: its own.
    int SharesPage = 0;
};

/// The parts AddPage made for a page.
struct PageParts {
    QWidget* Widget = nullptr;
    QGroupBox* Box = nullptr;
    QPushButton* Ok = nullptr;
};

/// The OK buttons of a window's pages by the page enum of its model.
template <typename Page>
class PageButtons {
  public:
    explicit PageButtons(const std::map<int, QPushButton*>& buttons) : buttons_(buttons) {}
    QPushButton* at(Page page) const { return buttons_.at(static_cast<int>(page)); }

  private:
    const std::map<int, QPushButton*>& buttons_;
};

class TObjectWindow : public QWidget {
    Q_OBJECT

  public:
    /// Fills the window from the model; with forceShow a hidden window is shown and raised.
    virtual void RefreshData(bool forceShow = false) = 0;
    /// The Info tab, the open page cancelled.
    void ShowInfo();
    /// A destination was picked on the map for this window's page: its labels and OK follow.
    void DestinationPicked();
    /// The keyboard back to the open page after a pick on the map: its window activated (when it
    /// is a window of its own or floats in a dock), the page's last focused control (else its
    /// first) focused, so that Return presses the page's OK.
    void FocusPage();

    /// Questions and messages; message boxes unless replaced (tests answer them).
    std::function<bool(const QString&)> AskYesNo;
    std::function<void(const QString&)> ShowMessage;
    /// Called after the orders (or the map's marks) changed here: the map repaints, the other
    /// windows follow.
    std::function<void()> OnOrdersChanged;

  signals:
    void VisibilityChanged(bool visible);

  protected:
    /// When the map hears that a page opened or closed (its marks and pick session).
    enum class MapFollows { EveryPage, PickingPages, Never };
    /// How the frame behaves for a window.
    struct FrameStyle {
        /// The Orders tab is hidden until a page opens (else it always shows, its Default page
        /// holding the order list), and showing the window starts at the Info tab.
        bool HiddenOrdersTab = true;
        MapFollows Map = MapFollows::EveryPage;
        /// Return in the window presses the open page's OK.
        bool ReturnPressesOk = true;
        /// The page F9 opens (0: none).
        int NotePage = 0;
        /// After an OK the other windows hear of it only when an order was added.
        bool ChangedOnlyWhenAdded = false;
        /// Every OK, whatever its result, ends the page (its message in a box).
        bool OkEndsPage = false;
    };
    /// The model's side of the pages.
    struct PageModel {
        std::function<int()> Page;
        /// Opens a page for the selected object; false when it cannot be opened.
        std::function<bool(int)> Open;
        std::function<void()> Cancel;
        /// What the model says about a picked destination ("" when it can be used); may be empty.
        std::function<std::string()> DestinationStatus;
    };

    /// The window named name with its title; the window sets style_ in its constructor.
    TObjectWindow(GameState& g, const TMapOptions& options, QWidget* parent, const QString& name,
                  const QString& title);

    /// The tool bar named name, its commands in rows of perRow; a command's page opens on a
    /// click (a command without a page does nothing).
    struct Command {
        QToolButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
        int Page;
    };
    QWidget* AddCommandBar(const QString& name, const std::vector<Command>& commands, int perRow);
    /// The status line under the tool bar (lblStatus).
    QLabel* AddStatusLine();
    /// The tabs (named name) under the tool bar, taking the window's remaining height.
    QTabWidget* AddTabs(const QString& name);
    /// The Orders tab (tsOrders) with its notebook (named notebook) whose first page is defaultPage
    /// (an empty one when null), and the page status line (lblPageStatus) when pageStatus.
    QWidget* BuildOrdersTab(const QString& notebook, bool pageStatus, QWidget* defaultPage = nullptr);
    /// Adds a page to the notebook, OK and Cancel wired to the frame.
    PageParts AddPage(PageSpec spec);
    /// The tabs are complete: Info and Orders are the tabs the frame switches between.
    void SetTabs(QWidget* info, QWidget* orders);

    /// Esc in a list shows the Info tab; activated (when set) hears a double-click on a row.
    void WatchList(TObjectList* list, const std::function<void(int row)>& activated = {});
    /// The list of the window's own orders: Delete (asked first) calls remove with the order's
    /// index, drag and drop moves an order; the window fills again and the others hear of it.
    void EditOrders(TObjectList* list, const std::function<OrderResult(int32_t orderIndex)>& remove);
    /// Esc in watched (a spin box, which keeps its own keys) shows the Info tab.
    void EscapeShowsInfo(QWidget* watched);

    /// Opens a page as its command does; false when the model keeps it closed.
    bool OpenPageNumber(int page);
    /// Labels, page status and OK of the open page.
    void UpdatePage();
    /// OK of the open page, when it is enabled.
    void PageOk();
    /// Shows an OK's result: the page stays with its status, or the window goes back to Info,
    /// fills again and tells the others.
    void Finish(const PageResult& r);
    /// Ends the open page (Cancel, a tab change, hiding, a turn load): the model cancels,
    /// ClearPage clears the inputs, the notebook shows its Default page.
    void CancelPage();
    /// The open page ended because the turn changed: the notebook at its Default page, the
    /// Orders tab hidden.
    void ResetPages();
    /// A new selection: a page the model cancelled takes the window back to Info; the window
    /// fills again and shows.
    void FollowSelection(const std::function<void()>& modelSelectionChanged);

    /// Clears a page's inputs when a page ends (set by the window).
    std::function<void()> ClearPage;
    /// After an OK that ended the page, once the window filled again (set by the window).
    std::function<void(const PageResult&)> AfterOk;

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    GameState& g_;
    const TMapOptions& options_;
    PageModel pages_;
    std::map<int, QPushButton*> okButtons_;
    QTabWidget* tabs_ = nullptr;
    QWidget* info_ = nullptr;
    QWidget* orders_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QLabel* pageStatus_ = nullptr;
    FrameStyle style_;

  private:
    const PageSpec* Spec(int page) const;
    OrdersTab Tabs() const;
    /// The map hears of a page that opened or closed, as the style says.
    void TellMap(int page);
    /// A window of its own (the classic layout) is never lower than its wrapped texts need at
    /// its width; in a dock, the dock's scroll area gives it that height.
    void KeepWrappedTextsWhole();

    QVBoxLayout* root_ = nullptr;
    std::map<int, PageSpec> specs_;
    std::vector<QWidget*> escapeWatched_;
};

}  // namespace ov
