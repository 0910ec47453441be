#include "shell/Workspace.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "config/GameSettings.h"

namespace ov {

TWorkspace::TWorkspace(QMainWindow& main) : QObject(&main), main_(main) {
    main_.setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                         QMainWindow::AllowNestedDocks);
    // The right column reaches down to the status bar: the lists at the bottom stay under the map.
    main_.setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    main_.setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
}

void TWorkspace::Add(QWidget* tool, Area area, std::function<void()> reopen) {
    auto* dock = new QDockWidget(tool->windowTitle(), &main_);
    dock->setObjectName(QStringLiteral("dock") + tool->objectName());
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    // A window wider or taller than its dock scrolls inside it instead of widening the column.
    auto* scroll = new QScrollArea(dock);
    scroll->setObjectName(QStringLiteral("scroll") + tool->objectName());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    dock->setWidget(scroll);
    dock->hide();
    dock->installEventFilter(this);
    tool->installEventFilter(this);
    tools_.push_back({tool, dock, area, tool->windowFlags(), tool->geometry(), std::move(reopen)});

    if (!classic_) Dock(tools_.back());
}

const TWorkspace::Tool* TWorkspace::Find(const QObject* o) const {
    for (const Tool& t : tools_)
        if (t.Window == o || t.Dock == o) return &t;
    return nullptr;
}

QDockWidget* TWorkspace::DockOf(const QWidget* tool) const {
    const Tool* t = Find(tool);
    return t ? t->Dock : nullptr;
}

bool TWorkspace::Docked(const Tool& t) const {
    return !t.Window->isWindow();
}

void TWorkspace::Dock(Tool& t) {
    if (Docked(t)) return;
    moving_ = true;
    const bool shown = !t.Window->isHidden();
    t.Floating = t.Window->geometry();
    auto* scroll = static_cast<QScrollArea*>(t.Dock->widget());
    scroll->setWidget(t.Window);  // a child now: no longer a window of its own
    // The main window's menu bar serves the docks; a floating window keeps its own Edit menu.
    if (auto* bar = t.Window->findChild<QMenuBar*>(QStringLiteral("mnuBar"), Qt::FindDirectChildrenOnly))
        bar->hide();
    t.Window->setVisible(shown);
    t.Dock->setWindowTitle(t.Window->windowTitle());
    t.Dock->setVisible(shown);
    moving_ = false;
}

void TWorkspace::Float(Tool& t) {
    if (!Docked(t)) return;
    moving_ = true;
    const bool shown = !t.Window->isHidden() && !t.Dock->isHidden();
    auto* scroll = static_cast<QScrollArea*>(t.Dock->widget());
    QWidget* w = scroll->takeWidget();
    w->setParent(&main_, t.Flags);
    w->setGeometry(t.Floating);
    if (auto* bar = w->findChild<QMenuBar*>(QStringLiteral("mnuBar"), Qt::FindDirectChildrenOnly))
        bar->show();
    t.Dock->hide();
    w->setVisible(shown);
    moving_ = false;
}

void TWorkspace::SetClassic(bool on) {
    if (on == classic_) return;
    classic_ = on;
    for (Tool& t : tools_) {
        if (on) {
            Float(t);
        } else {
            Dock(t);
        }
    }
    emit ClassicChanged(on);
}

void TWorkspace::ResetLayout() {
    if (tools_.empty()) return;
    QDockWidget *objects = nullptr, *lists = nullptr;
    for (Tool& t : tools_) {
        t.Dock->setFloating(false);
        if (t.Place == Area::Objects && !objects) objects = t.Dock;
        if (t.Place == Area::Lists && !lists) lists = t.Dock;
    }
    // The lists go under the map when the window is high enough for a list of a few rows that
    // still leaves the map its share; else under the object windows in the right column.
    QSize size = main_.size();
    if (main_.isMaximized() || !main_.isVisible())
        if (const QScreen* s = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen())
            size = main_.isMaximized() || size.height() < 500 ? s->availableSize() : size;
    int bars = main_.statusBar() ? main_.statusBar()->sizeHint().height() : 0;
    if (main_.menuWidget()) bars += main_.menuWidget()->sizeHint().height();
    for (const QToolBar* b : main_.findChildren<QToolBar*>())
        if (!b->isHidden()) bars += b->sizeHint().height();
    const int mapWidth = std::max(1, size.width() - kObjectDockWidth);
    const int mapHeight = static_cast<int>(std::ceil(kMapShare * size.width() * size.height() / mapWidth));
    const int listHeight = size.height() - bars - mapHeight - 8;  // the separators
    listsAtBottom_ = listHeight >= kMinListHeight;
    // The split comes before the tabs: a dock split from a tabbed one would become a tab.
    main_.addDockWidget(Qt::RightDockWidgetArea, objects);
    if (listsAtBottom_) {
        main_.addDockWidget(Qt::BottomDockWidgetArea, lists);
    } else {
        main_.splitDockWidget(objects, lists, Qt::Vertical);
    }
    for (Tool& t : tools_) {
        if (t.Dock == objects || t.Dock == lists) continue;
        main_.tabifyDockWidget(t.Place == Area::Objects ? objects : lists, t.Dock);
    }
    sizesPending_[0] = sizesPending_[1] = true;
    listHeight_ = std::max(listHeight, kMinListHeight);
    for (Area a : {Area::Objects, Area::Lists}) ApplyDefaultSizes(a);
}

void TWorkspace::ApplyDefaultSizes(Area area) {
    if (!sizesPending_[static_cast<int>(area)]) return;
    std::vector<QDockWidget*> shown;
    for (const Tool& t : tools_)
        if (t.Place == area && !t.Dock->isHidden() && !t.Dock->isFloating()) shown.push_back(t.Dock);
    if (shown.empty()) return;
    sizesPending_[static_cast<int>(area)] = false;
    QList<QDockWidget*> docks{shown.front()};
    // Lists under the map take their height; in the right column a dock takes its width.
    if (area == Area::Lists && listsAtBottom_) {
        main_.resizeDocks(docks, {listHeight_}, Qt::Vertical);
    } else {
        main_.resizeDocks(docks, {kObjectDockWidth}, Qt::Horizontal);
    }
}

void TWorkspace::Raise(QWidget* tool) {
    const Tool* t = Find(tool);
    if (!t) return;
    if (!Docked(*t)) {
        tool->raise();
        return;
    }
    t->Dock->show();
    t->Dock->raise();
    // The tab at once when the tab bar has it already (else when the layout makes it).
    const auto id = reinterpret_cast<quintptr>(t->Dock);
    for (QTabBar* bar : main_.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabData(i).value<quintptr>() == id) bar->setCurrentIndex(i);
    QTimer::singleShot(0, t->Dock, [dock = t->Dock] { dock->raise(); });
}

bool TWorkspace::Shown(const QWidget* tool) const {
    const Tool* t = Find(tool);
    if (!t || !Docked(*t)) return tool->isVisible();
    if (!tool->isVisible() || !t->Dock->isVisible()) return false;
    // Behind another tab: the main window's tab bars name their docks in their tabs' data.
    const auto id = reinterpret_cast<quintptr>(t->Dock);
    for (const QTabBar* bar : main_.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible()) continue;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabData(i).value<quintptr>() == id) return i == bar->currentIndex();
    }
    return true;
}

QByteArray TWorkspace::SaveState() const {
    return main_.saveState();
}

bool TWorkspace::RestoreState(const QByteArray& state, const QRect& screen) {
    if (state.isEmpty() || !main_.restoreState(state)) return false;
    sizesPending_[0] = sizesPending_[1] = false;
    for (Tool& t : tools_) {
        if (t.Dock->isFloating()) {
            // A layout kept on a larger screen: the floating dock comes back inside this one.
            const QRect r = t.Dock->geometry();
            const TWindowPlace p = KeepInsideDesktop(
                {r.x() - screen.x(), r.y() - screen.y(), std::min(r.width(), screen.width()),
                 std::min(r.height(), screen.height())},
                screen.width(), screen.height());
            t.Dock->setGeometry(p.Left + screen.x(), p.Top + screen.y(), p.Width, p.Height);
        }
        if (!Docked(t)) continue;
        const bool wanted = !t.Dock->isHidden();
        moving_ = true;
        if (wanted && t.Reopen) {
            t.Reopen();
            t.Window->show();
        } else {
            t.Dock->hide();
            t.Window->hide();
        }
        moving_ = false;
    }
    return true;
}

bool TWorkspace::eventFilter(QObject* watched, QEvent* e) {
    const Tool* t = Find(watched);
    if (!t || moving_ || !Docked(*t)) return QObject::eventFilter(watched, e);
    if (watched == t->Window) {
        switch (e->type()) {
            case QEvent::ShowToParent:
                t->Dock->show();
                t->Dock->raise();
                // A dock that just came back into its tabs gets its tab when the layout has it.
                QTimer::singleShot(0, t->Dock, [dock = t->Dock] { dock->raise(); });
                ApplyDefaultSizes(t->Place);
                break;
            case QEvent::HideToParent:
                t->Dock->hide();
                break;
            case QEvent::WindowTitleChange:
                t->Dock->setWindowTitle(t->Window->windowTitle());
                break;
            default:
                break;
        }
    } else if (e->type() == QEvent::Close) {
        // The dock's close button: the window is hidden as its own close would hide it.
        t->Window->hide();
    } else if (e->type() == QEvent::KeyPress) {
        // Keys a docked window leaves unused stop at its dock, as they stopped at the window
        // when it floated (the map's "+" and "-" are not typed into a list by mistake); the
        // function keys go on to the main window, as a floating window forwards them.
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool functionKey = k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35;
        if (!functionKey && !k->modifiers().testFlag(Qt::ControlModifier)) return true;
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace ov
