#pragma once
// TfrmPicker: the ship picker. When a click on the map hits several units or systems, the map
// asks this small borderless popup which one was meant. It lists one line per object (its icon
// and its name in the owner's colour, destroyed units struck out) next to the pointer and runs
// modally: a click on a line chooses it, Esc or a click outside chooses nothing.
//
// The window is made once and refilled for every multiple hit.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QStyle>
#include <cstdint>
#include <vector>

#include "starmap/MapPicking.h"
#include "starmap/SpriteBank.h"

class QFrame;
class QListWidget;
class QModelIndex;
class QPainter;

namespace ov {

class TfrmPicker : public QDialog {
    Q_OBJECT

  public:
    /// Height of one line in pixels.
    static constexpr int kItemHeight = 27;

    /// parent: the main window (the popup stays above it). The icons come from bank, which
    /// outlives the picker.
    explicit TfrmPicker(QWidget* parent = nullptr, TSpriteBank& bank = SpriteBank());

    /// Lists items (texts "U|id|name|owner|destroyed|type" or "S|id|name|owner|0|size", as
    /// PickItems makes them), shows the picker beside the pointer and waits for the player.
    /// origin is the main window's top-left corner on the screen and (x, y) the pointer on the
    /// map; playerNum is the player whose systems get the own-system sun. Returns the index
    /// into items of the line clicked, or -1 when the picker was closed without a choice (it is
    /// not shown for no items).
    int Choose(const std::vector<PickItem>& items, QPoint origin, int32_t x, int32_t y, int32_t playerNum);

    /// The first steps of Choose, for a caller that shows the picker itself: Fill replaces the
    /// lines; Place sizes the window to them (27 pixels a line plus 4; the widest name plus
    /// 52) and puts it at (origin.x + x + 10, origin.y + y - 10).
    void Fill(const std::vector<PickItem>& items, int32_t playerNum);
    void Place(QPoint origin, int32_t x, int32_t y);
    /// The window's rectangle for count lines whose widest name is widestName pixels.
    static QRect PickerRect(int count, int widestName, QPoint origin, int32_t x, int32_t y);

    /// Draws line index of the list into rect on canvas: the background (the palette's
    /// highlight when state has State_Selected, else black), the icon and the name.
    void ListBox1DrawItem(QPainter& canvas, int index, const QRect& rect, QStyle::State state);
    /// A click on a line: closes with Accepted, that line being the choice.
    void ListBox1Click(const QModelIndex& index);
    /// A typed character: Esc (27) closes with Rejected; the key is then consumed (set to 0).
    void FormKeyPress(char& key);

    QFrame* Panel1 = nullptr;
    QListWidget* ListBox1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    /// Panel1 fills the window, ListBox1 the panel inside its 2-pixel border.
    void LayOut();

    TSpriteBank& bank_;
    int32_t playerNum_ = 0;
    int chosen_ = -1;
};

}  // namespace ov
