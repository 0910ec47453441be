#pragma once
// TWorkspace: the main window's tool windows as dock widgets. Each tool window (the object
// windows, the lists, the check window, the replay) is wrapped in a QDockWidget: the object
// windows are tabs of one dock on the right, the lists tabs of one dock at the bottom (or under
// the object windows in the right column when the window is too low for a usable list). The
// windows keep their own show(), hide() and isVisible(): showing a window shows and raises its
// dock, hiding it hides the dock, and closing a dock hides its window. In the classic layout
// the windows are the floating tool windows they were before, and the docks stay hidden.

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace ov {

class TWorkspace : public QObject {
    Q_OBJECT

  public:
    /// Where a tool window's dock goes in the default layout.
    enum class Area { Objects, Lists };

    /// main outlives the workspace.
    explicit TWorkspace(QMainWindow& main);

    /// Wraps tool (a top-level Qt::Tool window of main) in a dock named "dock" + its object
    /// name, titled as the window. reopen, when set, shows the window again with fresh contents
    /// when a restored layout shows its dock.
    void Add(QWidget* tool, Area area, std::function<void()> reopen = {});
    /// The dock of a tool window (null for a window never added).
    QDockWidget* DockOf(const QWidget* tool) const;

    /// The classic layout: the tool windows float on their own as Qt::Tool windows of the main
    /// window, the docks hidden; off: the windows go back into their docks (shown ones shown).
    void SetClassic(bool on);
    bool Classic() const { return classic_; }

    /// The default layout for the main window's present size: the docks' places, tabs and sizes
    /// (see the README of this folder for the numbers), every dock docked.
    void ResetLayout();
    /// A tool window shown and its tab raised (docked), or the window raised (floating).
    void Raise(QWidget* tool);
    /// Whether a tool window can be seen: shown and, docked in tabs, on the current tab.
    bool Shown(const QWidget* tool) const;

    /// The layout as QMainWindow::saveState keeps it (places, sizes, tabs, floating docks).
    QByteArray SaveState() const;
    /// Brings a saved layout back: the docks' places, sizes and tabs; a floating dock is kept
    /// inside screen; docks shown in the saved layout have their windows reopened. False (the
    /// default layout kept) for a state that does not read.
    bool RestoreState(const QByteArray& state, const QRect& screen);

    /// The default width of the right dock column and the lowest useful height of the lists at
    /// the bottom, in pixels.
    static constexpr int kObjectDockWidth = 450;
    static constexpr int kMinListHeight = 150;
    /// The share of the main window the default layout leaves to the map, at least.
    static constexpr double kMapShare = 0.57;

  signals:
    /// The classic layout was switched on or off (the View menu's check mark follows).
    void ClassicChanged(bool on);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct Tool {
        QWidget* Window;
        QDockWidget* Dock;
        Area Place;
        Qt::WindowFlags Flags;
        QRect Floating;  // the window's place as a tool window of its own
        std::function<void()> Reopen;
    };
    const Tool* Find(const QObject* o) const;
    bool Docked(const Tool& t) const;
    void Dock(Tool& t);
    void Float(Tool& t);
    /// The default sizes of an area's docks, applied when its first dock shows.
    void ApplyDefaultSizes(Area area);
    bool sizesPending_[2] = {false, false};
    bool listsAtBottom_ = true;
    int listHeight_ = kMinListHeight;

    QMainWindow& main_;
    std::vector<Tool> tools_;
    bool classic_ = false;
    /// Set while the workspace itself moves windows between docks (no show or hide is relayed).
    bool moving_ = false;
};

}  // namespace ov
