/*
 * A shared frame that a derived window's constructor builds in order: command bar, status line,
 * tabs, the Orders tab with its notebook, then AddPage for each page, and finally SetTabs. Each
 * page is registered twice by its page number, in specs_ for its callbacks and in okButtons_ for
 * its OK. The derived window fills pages_, and pages_.Page() returning 0 means no page is open.
 * OpenPageNumber shows a page and runs Open and UpdatePage; PageOk runs the page's Ok and hands
 * its result to Finish; CancelPage resets the notebook. style_ switches the frame's behaviour, and
 * TellMap and OnOrdersChanged tell others of changes.
 */
#include "windows/ObjectWindow.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/CommandGrid.h"
#include "windows/ObjectList.h"

namespace ov {

TObjectWindow::TObjectWindow(GameState& g, const TMapOptions& options, QWidget* parent, const QString& name,
                             const QString& title)
    : QWidget(parent, Qt::Tool), g_(g), options_(options) {
    setObjectName(name);
    setWindowTitle(title);
    MessageBoxHooks(this, AskYesNo, ShowMessage);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(6, 6, 6, 6);
    root_->setSpacing(4);
}

// ------------------------------------------------------------------ building

QWidget* TObjectWindow::AddCommandBar(const QString& name, const std::vector<Command>& commands, int perRow) {
    TCommandGrid* grid = nullptr;
    QWidget* panel = CommandPanel(name, this, grid);
    std::vector<CommandSpec> specs;
    for (const Command& c : commands) {
        std::function<void()> click;
        // A command with Page 0 gets an empty click, so its button does nothing. The page number
        // is captured by value.
        if (c.Page != 0) click = [this, page = c.Page] { OpenPageNumber(page); };
        specs.push_back({c.Button, c.Name, c.Caption, c.Hint, click});
    }
    AddCommands(grid, panel, specs, perRow);
    root_->addWidget(panel);
    return panel;
}

QLabel* TObjectWindow::AddStatusLine() {
    QLabel* l = StatusLine(this);
    root_->addWidget(l);
    return l;
}

QTabWidget* TObjectWindow::AddTabs(const QString& name) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(name);
    root_->addWidget(tabs_, 1);
    return tabs_;
}

QWidget* TObjectWindow::BuildOrdersTab(const QString& notebook, bool pageStatus, QWidget* defaultPage) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsOrders"));
    auto* v = new QVBoxLayout(tab);
    notebook_ = new QStackedWidget(tab);
    notebook_->setObjectName(notebook);
    if (pageStatus) {
        v->addWidget(notebook_, 1);
        pageStatus_ = NamedLabel(QStringLiteral("lblPageStatus"), tab);
        pageStatus_->setStyleSheet(QStringLiteral("color: #a00000"));
        v->addWidget(pageStatus_);
    } else {
        v->addWidget(notebook_);
    }
    if (!defaultPage) defaultPage = new QWidget;
    // The default page carries page 0, the number pages_.Page() gives when no page is open.
    defaultPage->setProperty("page", 0);
    notebook_->addWidget(defaultPage);
    return tab;
}

PageParts TObjectWindow::AddPage(PageSpec spec) {
    const int page = spec.Page;
    PageParts parts;
    if (spec.SharesPage != 0) {
        // A page shown on another page gets no widget or box of its own and reuses that page's OK.
        // That page must already have been added, or at() throws std::out_of_range; afterwards
        // both numbers map to the same button.
        parts.Ok = okButtons_.at(spec.SharesPage);
    } else {
        QPushButton* cancel = nullptr;
        parts.Widget = OrderPage(spec.Title, spec.Body, parts.Box, parts.Ok, cancel);
        parts.Widget->setProperty("page", spec.Page);
        connect(parts.Ok, &QPushButton::clicked, this, [this] { PageOk(); });
        connect(cancel, &QPushButton::clicked, this, [this] { ShowInfo(); });
        notebook_->addWidget(parts.Widget);
    }
    okButtons_[page] = parts.Ok;
    // A second spec with the same page number replaces the first.
    specs_.insert_or_assign(page, std::move(spec));
    return parts;
}

void TObjectWindow::SetTabs(QWidget* info, QWidget* orders) {
    info_ = info;
    orders_ = orders;
    if (style_.HiddenOrdersTab) tabs_->setTabVisible(tabs_->indexOf(orders_), false);
    SizeToCurrentPage(tabs_);
    SizeToCurrentPage(notebook_);
    // A tab chosen by hand ends the page.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // ShowInfo and hideEvent switch tabs under a QSignalBlocker, so only other switches reach
        // this handler.
        if (tabs_->widget(index) != orders_) CancelPage();
    });
}

void TObjectWindow::WatchList(TObjectList* list, const std::function<void(int row)>& activated) {
    connect(list, &TObjectList::EscapePressed, this, [this] { ShowInfo(); });
    if (activated) connect(list, &TObjectList::RowActivated, this, activated);
}

void TObjectWindow::EditOrders(TObjectList* list,
                               const std::function<OrderResult(int32_t orderIndex)>& remove) {
    list->SetOrdersMovable(true);
    ConnectOrderEditing(
        list, g_, AskYesNo, ShowMessage, remove, [this] { RefreshData(false); }, OnOrdersChanged);
}

void TObjectWindow::EscapeShowsInfo(QWidget* watched) {
    escapeWatched_.push_back(watched);
    // eventFilter acts only on widgets in escapeWatched_, so installing the filter and recording
    // the widget go together.
    watched->installEventFilter(this);
}

// ------------------------------------------------------------------ pages

const PageSpec* TObjectWindow::Spec(int page) const {
    const auto at = specs_.find(page);
    return at == specs_.end() ? nullptr : &at->second;
}

OrdersTab TObjectWindow::Tabs() const {
    return OrdersTab{tabs_, info_, orders_, notebook_};
}

void TObjectWindow::TellMap(int page) {
    const PageSpec* s = Spec(page);
    const bool tell =
        style_.Map == MapFollows::EveryPage || (style_.Map == MapFollows::PickingPages && s && s->Picks);
    if (tell && OnOrdersChanged) OnOrdersChanged();
}

void TObjectWindow::ShowInfo() {
    // The page is cancelled first, and the tab switch is blocked so the currentChanged handler
    // does not cancel a second time.
    CancelPage();
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentWidget(info_);
}

void TObjectWindow::DestinationPicked() {
    UpdatePage();
}

void TObjectWindow::FocusPage() {
    QWidget* page = notebook_ ? notebook_->currentWidget() : nullptr;
    if (!page || pages_.Page() == 0 || !isVisible()) return;
    window()->activateWindow();
    QWidget* f = page->focusWidget();
    const auto usable = [page](const QWidget* w) {
        return w && page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               w->focusPolicy() != Qt::NoFocus;
    };
    // The page's last focused widget is used only while it is still a visible, enabled descendant
    // that takes focus. Otherwise the first such child with Tab focus is used, and failing that
    // the page itself.
    if (!usable(f)) {
        f = nullptr;
        for (QWidget* c : page->findChildren<QWidget*>())
            if (usable(c) && (c->focusPolicy() & Qt::TabFocus)) {
                f = c;
                break;
            }
    }
    (f ? f : page)->setFocus(Qt::OtherFocusReason);
}

bool TObjectWindow::OpenPageNumber(int page) {
    const int before = pages_.Page();
    if (!pages_.Open(page)) {
        // When the model refuses, a page that was open is ended by going back to Info; with no
        // page open, nothing changes.
        if (before != 0) ShowInfo();
        return false;
    }
    if (pageStatus_) pageStatus_->clear();
    const PageSpec* s = Spec(page);
    // A shared page makes the notebook show the page it is shown on.
    Tabs().Show(s && s->SharesPage != 0 ? s->SharesPage : page);
    if (s && s->Open) s->Open();
    UpdatePage();
    TellMap(page);  // the map shows the page's marks and takes its pick
    return true;
}

void TObjectWindow::UpdatePage() {
    const int page = pages_.Page();
    const PageSpec* s = Spec(page);
    if (!s) return;
    if (s->Show) s->Show();
    if (s->Picks && pageStatus_ && pages_.DestinationStatus)
        pageStatus_->setText(Q(pages_.DestinationStatus()));
    // For a shared page this is the shared OK. It is enabled when Ready is unset or returns true.
    okButtons_.at(page)->setEnabled(!s->Ready || s->Ready());
}

void TObjectWindow::PageOk() {
    const PageSpec* s = Spec(pages_.Page());
    // The enabled check stops Return or any other caller from running an OK that Ready refused. A
    // result of nullopt leaves the page as it is.
    if (!s || !s->Ok || !okButtons_.at(s->Page)->isEnabled()) return;
    const std::optional<PageResult> r = s->Ok();
    if (r) Finish(*r);
}

void TObjectWindow::Finish(const PageResult& r) {
    if (style_.OkEndsPage) {
        if (!r.Message.empty()) ShowMessage(Q(r.Message));
        ShowInfo();
    } else {
        // When ShowPageResult returns true, Finish stops here, with no refresh, no AfterOk and no
        // notice to other windows.
        if (ShowPageResult(r, pageStatus_, ShowMessage)) return;
        // When the model keeps the page open, the window still fills again but stays on the page.
        if (pages_.Page() == 0) ShowInfo();
    }
    RefreshData(false);
    if (AfterOk) AfterOk(r);
    if ((r.Added || !style_.ChangedOnlyWhenAdded) && OnOrdersChanged) OnOrdersChanged();
}

void TObjectWindow::CancelPage() {
    // The page number is read before Cancel, so TellMap can tell the map which page's marks to
    // remove.
    const int page = pages_.Page();
    pages_.Cancel();
    if (ClearPage) ClearPage();
    if (pageStatus_) pageStatus_->clear();
    ResetPages();
    if (page != 0) TellMap(page);  // the page's marks go
}

void TObjectWindow::ResetPages() {
    if (style_.HiddenOrdersTab) {
        Tabs().Hide();
    } else {
        notebook_->setCurrentIndex(0);
    }
}

void TObjectWindow::FollowSelection(const std::function<void()>& modelSelectionChanged) {
    const int before = pages_.Page();
    modelSelectionChanged();
    // The open page is compared before and after the model's change, so Info is shown only when
    // that change closed the page.
    if (before != 0 && pages_.Page() == 0) ShowInfo();
    RefreshData(true);
}

// ------------------------------------------------------------------ events

bool TObjectWindow::event(QEvent* e) {
    // The base class handles the event first, so a resize has already been applied before the
    // height check.
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) KeepWrappedTextsWhole();
    return handled;
}

void TObjectWindow::KeepWrappedTextsWhole() {
    QLayout* l = layout();
    if (!isWindow() || !l || !l->hasHeightForWidth()) return;
    // Made lower than its texts need at this width, the window grows back (within its screen).
    int needed = l->totalHeightForWidth(width());
    if (const QScreen* s = screen()) needed = std::min(needed, s->availableGeometry().height());
    // The window only grows. For example, if a width of 300 needs 520 px and the window is 400 px
    // high, it becomes 520 px high, or 480 px when the screen's available height is 480.
    if (height() < needed) resize(width(), needed);
}

void TObjectWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (style_.HiddenOrdersTab) tabs_->setCurrentWidget(info_);
    emit VisibilityChanged(true);
}

void TObjectWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hiding always ends the open page, and the Orders tab is left under a signal block so nothing
    // cancels twice.
    CancelPage();
    if (tabs_->currentWidget() == orders_) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentWidget(info_);
    }
    emit VisibilityChanged(false);
}

void TObjectWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F9 && style_.NotePage != 0) {
        OpenPageNumber(style_.NotePage);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        ShowInfo();
        e->accept();
        return;
    }
    if (style_.ReturnPressesOk) {
        const auto ok = okButtons_.find(pages_.Page());
        // okButtons_ normally has no entry for page 0, so Return falls through to the base class
        // when no page is open.
        if (ok != okButtons_.end() && PressDefaultOk(e, ok->second)) return;
    }
    QWidget::keyPressEvent(e);
}

bool TObjectWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        std::find(escapeWatched_.begin(), escapeWatched_.end(), watched) != escapeWatched_.end()) {
        ShowInfo();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace ov
