#pragma once
// Pieces the object windows share: text and colour conversions, coloured labels, an order page
// with its OK and Cancel buttons, and a row of order commands.

#include <QColor>
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Loc3D.h"

class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ov {

class TCommandGrid;
struct ColoredLabel;
struct OrderResult;
struct PageResult;
class GameState;
class TObjectList;

inline QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string S(const QString& s) {
    return s.toStdString();
}
/// A colour kept as 0xBBGGRR.
inline QColor ToQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

/// A list whose Return (or Enter) hands the current item on, as a double-click does.
class TActivatingTree : public QTreeWidget {
  public:
    using QTreeWidget::QTreeWidget;
    std::function<void(QTreeWidgetItem*)> OnReturn;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

/// A small rounded badge size pixels square with a short text: the pictures of resources,
/// facilities and anything without a picture of its own.
QPixmap Badge(const QString& text, QColor color, int size = 22);
/// The map's picture of a commodity (name as "Credits"), else a badge with fallback.
QPixmap CommodityPicture(const char* name, const QString& fallback, QColor color, int size = 22);

/// Shows text in colour (the label's own colour when the text is empty).
void SetLabelText(QLabel* l, const std::string& text, TColor color);
void SetColoredLabel(QLabel* l, const ColoredLabel& c);
/// A label with an object name that wraps its text.
QLabel* NamedLabel(const QString& name, QWidget* parent);
/// A fixed text that wraps into the width it has.
QLabel* WrappedText(const QString& text, QWidget* parent);

/// A listing in the fixed-pitch font whose lines keep their columns: its font gets smaller (down
/// to kSmallest points) until the widest line fits the list's width, so that the figures at the
/// right of a narrow window stay in view; narrower still, the list scrolls sideways.
class TListing : public QListWidget {
  public:
    explicit TListing(QWidget* parent);
    /// Replaces the lines and fits the font to them.
    void SetLines(const std::vector<std::string>& lines);
    static constexpr double kSmallest = 7.0;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void FitFont();
    QString widest_;
};

/// An order page: body in a group box with title, then OK (the default button) and Cancel at
/// the bottom right. box, ok and cancel receive the parts.
QWidget* OrderPage(const QString& title, QWidget* body, QGroupBox*& box, QPushButton*& ok,
                   QPushButton*& cancel);

/// Questions and messages in message boxes over owner, titled with the program's name: ask
/// gets Yes and No (No the default), show an information box.
void MessageBoxHooks(QWidget* owner, std::function<bool(const QString&)>& ask,
                     std::function<void(const QString&)>& show);

/// A window's command panel named name (no margins, 2 pixels between buttons) whose grid the
/// commands go into.
QWidget* CommandPanel(const QString& name, QWidget* parent, TCommandGrid*& grid);

/// The stack's size follows its current page only: the pages not shown ask for no room, so a
/// window in a narrow dock is as narrow as what it shows (a wide page widens it while it shows).
void SizeToCurrentPage(QStackedWidget* stack);
void SizeToCurrentPage(QTabWidget* tabs);

/// Refills a choice list with nothing chosen, without reporting the change.
void FillChoices(QComboBox* box, const std::vector<std::string>& items);

/// Text the player typed, cleaned for an order (CleanTypedText). When cleaning dropped
/// characters the player is asked (ask) whether to give the order with the cleaned text; empty
/// when the player declines.
std::optional<std::string> AskTypedText(const QString& text, bool anyCharacter,
                                        const std::function<bool(const QString&)>& ask);

/// Before order orderIndex is deleted: a past turn is refused (show gets the message), then the
/// player is asked "Delete Order. Are you sure?" with the order's description below. True when
/// the order may go.
bool ConfirmOrderDelete(const GameState& g, int orderIndex, const std::function<bool(const QString&)>& ask,
                        const std::function<void(const QString&)>& show);

/// Delete (asked first, as ConfirmOrderDelete does) and drag-and-drop in an object window's
/// order list: remove deletes the order of an index, refresh fills the window again and changed
/// tells the other windows. ask, show and changed are read at each change (they may be replaced
/// later) and must outlive the list.
void ConnectOrderEditing(TObjectList* list, GameState& g, const std::function<bool(const QString&)>& ask,
                         const std::function<void(const QString&)>& show,
                         const std::function<OrderResult(int32_t orderIndex)>& remove,
                         const std::function<void()>& refresh, const std::function<void()>& changed);

/// A window's status line under its commands (named lblStatus, hidden until it has a text).
QLabel* StatusLine(QWidget* parent);
/// A tab (named tabName) holding one object list (named listName), which list receives.
QWidget* ListTab(const QString& tabName, const QString& listName, TObjectList*& list);

/// A double-click on a list row: a leader item opens the leader, any other item with a place
/// centres the map there.
void ActivateListItem(const TObjectList& list, int row, const std::function<void(int32_t)>& onLeader,
                      const std::function<void(int32_t, int32_t, int32_t)>& onCenter);

/// Shows a page OK's result: a result that keeps the page open goes to its status line (and a
/// message box when it is an alert), any other message to a box. True when the page stays open.
bool ShowPageResult(const PageResult& r, QLabel* status, const std::function<void(const QString&)>& show);

/// Return or Enter in an open order page presses its OK (the page's default button) when it
/// can be pressed; true when it was.
bool PressDefaultOk(const QKeyEvent* e, QPushButton* ok);

/// An object window's hidden Orders tab (the second tab of Pages) with the notebook of its order
/// pages, each page tagged with its number in the property "page".
struct OrdersTab {
    QTabWidget* Pages = nullptr;
    QWidget* Info = nullptr;
    QWidget* Orders = nullptr;
    QStackedWidget* Notebook = nullptr;

    /// Shows the Orders tab at the page tagged page, without reporting a tab change.
    void Show(int page) const;
    /// The notebook's Default page; the Info tab when the Orders tab was showing; the Orders
    /// tab hidden again.
    void Hide() const;
};

/// One order command of a window's tool bar.
struct CommandSpec {
    QToolButton** Button;
    const char* Name;
    const char* Caption;
    const char* Hint;
    std::function<void()> OnClick;
};
/// The commands as disabled buttons in rows of perRow in grid.
void AddCommands(TCommandGrid* grid, QWidget* parent, const std::vector<CommandSpec>& commands, int perRow);

}  // namespace ov
