#pragma once
// TObjectList: the owner-drawn list of the object windows (orders, results, leaders). Each item
// is a "|" line whose first field is its kind: 1 an order in progress (red, read-only), 2 an own
// order (notes in bold blue; with debug mode its order index at the right), 4 a result (red when
// its fifth field is negative, green when it is positive in lists that ask for it), 5 a leader; the sixth
// field is the text shown. Own orders can be deleted with the Delete key and moved by drag and drop; the
// window is asked to do it.

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace ov {

struct OrderItem;

class TObjectList : public QListWidget {
    Q_OBJECT

  public:
    explicit TObjectList(const QString& name, QWidget* parent = nullptr);

    /// Replaces the items, keeping the selected row (or the last one when the list got shorter)
    /// and the scroll position.
    void SetItems(const std::vector<std::string>& items);
    /// The item line of a row ("" outside the list).
    std::string ItemLine(int row) const;
    /// A row's item line parsed (ParseOrderItem): kind, place, index, text.
    OrderItem Item(int row) const;
    /// Field n (1-based) of a row's item line.
    std::string ItemField(int row, int n) const;

    /// The order index of an own order at row; -1 for any other item.
    int OrderIndexAt(int row) const;
    /// Selects the row of own order index (after a move).
    void SelectOrder(int index);

    /// Order indices are shown at the right (debug mode).
    bool ShowIndices = false;
    /// Results whose fifth field is positive are drawn green (the player window's lists).
    bool GreenResults = false;
    /// Drag and drop moves own orders (the order list); off for the other lists.
    void SetOrdersMovable(bool on);

  signals:
    /// Delete on an own order: its order index.
    void DeleteRequested(int orderIndex);
    /// An own order dragged onto another own order: the two order indices (from, to).
    void MoveRequested(int fromIndex, int toIndex);
    /// Esc in the list.
    void EscapePressed();
    /// A double-click on a row.
    void RowActivated(int row);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void startDrag(Qt::DropActions supported) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    int dragRow_ = -1;
};

}  // namespace ov
