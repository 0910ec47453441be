/*
 * An owner-drawn list in which each item keeps its whole "|" line under one data role; the
 * delegate parses that line on every paint to pick the shown text, colour and font. The accessors
 * read the same line back, so rows map to order indices (only for kind 2) for Delete, selection
 * and drag and drop. The list never moves or removes an item itself: it emits signals and expects
 * its owner to call SetItems again. startDrag and dropEvent share dragRow_, which is set only
 * while a drag that began on an own order is running.
 */
#include "windows/ObjectList.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "game/Fields.h"
#include "orders/OrderLine.h"

namespace ov {

namespace {

// The unparsed line is stored under a role past Qt::UserRole, so it stays apart from the display
// and tooltip roles; every accessor reads it back from here.
constexpr int kLineRole = Qt::UserRole + 1;

// Draws an item by its kind.
class ObjectItemDelegate : public QStyledItemDelegate {
  public:
    explicit ObjectItemDelegate(TObjectList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const std::string line = index.data(kLineRole).toString().toStdString();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        p->save();
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        QColor color = selected ? option.palette.highlightedText().color() : option.palette.text().color();
        QFont font = option.font;
        const OrderItem item = ParseOrderItem(line);
        const int kind = item.Kind;
        std::string text = line;
        // Only kinds 1, 2, 4 and 5 show the parsed Text; any other kind shows the raw line
        // unchanged.
        if (kind == 1 || kind == 2 || kind == 4 || kind == 5) text = item.Text;
        if (kind == 1 && !selected) color = QColor(0xC0, 0, 0);
        if (kind == 4 && !selected) {
            // A result's reference number stands where an order keeps its index; a blank one
            // (no sign) is 0 here, not the item's "no index" -1.
            const int32_t sign = IntField(line, 5);
            // A zero sign keeps the palette colour; a positive one turns green only in lists that
            // set GreenResults.
            if (sign < 0) color = QColor(0xC0, 0, 0);
            if (sign > 0 && list_->GreenResults) color = QColor(0, 0x80, 0);
        }
        // rfind with position 0 is a prefix test: it is true only when the text starts with "Note:
        // ".
        if (kind == 2 && text.rfind("Note: ", 0) == 0) {
            font.setBold(true);
            color = selected ? QColor(Qt::white) : QColor(47, 105, 255);
        }
        p->setFont(font);
        p->setPen(color);
        QRect r = option.rect.adjusted(4, 0, -4, 0);
        if (kind == 2 && list_->ShowIndices) {
            const QString idx = QString::number(item.Index);
            p->drawText(r, Qt::AlignVCenter | Qt::AlignRight, idx);
            // The index is drawn first at the right, and then the text rectangle loses its width
            // plus 8 px, so the text is cut short before it. For example, an index 14 px wide
            // moves the right edge 22 px to the left.
            r.adjust(0, 0, -option.fontMetrics.horizontalAdvance(idx) - 8, 0);
        }
        p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                    option.fontMetrics.elidedText(QString::fromStdString(text), Qt::ElideRight, r.width()));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // As wide as the list shows: a longer text is cut short with "..." (its tooltip has it whole).
        return {1, option.fontMetrics.height() + 4};
    }

  private:
    TObjectList* list_;
};

}  // namespace

TObjectList::TObjectList(const QString& name, QWidget* parent) : QListWidget(parent) {
    setObjectName(name);
    setItemDelegate(new ObjectItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes are correct here because sizeHint ignores the index, so every row has the same
    // height.
    setUniformItemSizes(true);
    setMouseTracking(true);
    // The delegate cuts long texts to the visible width, so a horizontal scroll bar is never
    // needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TObjectList::SetOrdersMovable(bool on) {
    setDragEnabled(on);
    setAcceptDrops(on);
    setDropIndicatorShown(on);
    // Even with InternalMove, dropEvent sets IgnoreAction, so Qt never reorders the items itself.
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void TObjectList::SetItems(const std::vector<std::string>& items) {
    // The row and the scroll value are read before clear(), which resets both.
    const int row = currentRow();
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    setUpdatesEnabled(false);
    clear();
    for (const std::string& line : items) {
        auto* item = new QListWidgetItem(this);
        item->setData(kLineRole, QString::fromStdString(line));
        const OrderItem parsed = ParseOrderItem(line);
        item->setToolTip(QString::fromStdString(parsed.Kind != 0 ? parsed.Text : line));
    }
    // The old row is clamped to the new length: row 7 in a list now of 5 items becomes row 4. An
    // empty list, or no earlier selection, leaves nothing selected.
    if (row >= 0 && count() > 0) setCurrentRow(std::min(row, count() - 1));
    if (verticalScrollBar()) verticalScrollBar()->setValue(scroll);
    setUpdatesEnabled(true);
}

std::string TObjectList::ItemLine(int row) const {
    const QListWidgetItem* it = item(row);
    // item() gives null for any row out of range, including -1, so such rows read as "".
    return it ? it->data(kLineRole).toString().toStdString() : std::string();
}

OrderItem TObjectList::Item(int row) const {
    return ParseOrderItem(ItemLine(row));
}

std::string TObjectList::ItemField(int row, int n) const {
    return GetField(ItemLine(row), n);
}

int TObjectList::OrderIndexAt(int row) const {
    const OrderItem item = Item(row);
    return item.Kind == 2 ? item.Index : -1;
}

void TObjectList::SelectOrder(int index) {
    // There is no break, so when an index appears twice the last row wins; an index not found
    // leaves the selection as it was.
    for (int row = 0; row < count(); ++row)
        if (OrderIndexAt(row) == index) setCurrentRow(row);
}

void TObjectList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        const int index = OrderIndexAt(currentRow());
        // Delete is always consumed, even on a row that is not an order, so the base class never
        // handles it.
        if (index >= 0) emit DeleteRequested(index);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        emit EscapePressed();
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void TObjectList::startDrag(Qt::DropActions supported) {
    // Only own orders move; orders in progress stay at the head.
    dragRow_ = currentRow();
    if (OrderIndexAt(dragRow_) < 0) {
        dragRow_ = -1;
        return;
    }
    QListWidget::startDrag(supported);
    // The base call returns only after the drag has ended, so dragRow_ stays valid for dropEvent
    // during the drag.
    dragRow_ = -1;
}

void TObjectList::dragMoveEvent(QDragMoveEvent* e) {
    if (e->source() != this) {
        e->ignore();
        return;
    }
    QListWidgetItem* over = itemAt(e->position().toPoint());
    // A point below the last item counts as the last row. In an empty list this gives -1, which
    // refuses the drop.
    const int row = over ? this->row(over) : count() - 1;
    if (row < 0 || Item(row).Kind == 1) {
        e->ignore();
        return;
    }
    QListWidget::dragMoveEvent(e);
}

void TObjectList::dropEvent(QDropEvent* e) {
    // The window moves the order and fills the list again; the list itself moves nothing.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    // The event is accepted before these checks, so a drop from elsewhere, or one that starts no
    // move, is still consumed.
    if (e->source() != this || dragRow_ < 0) return;
    QListWidgetItem* over = itemAt(e->position().toPoint());
    const int row = over ? this->row(over) : count() - 1;
    const int from = OrderIndexAt(dragRow_), to = OrderIndexAt(row);
    // Dropping an order on itself emits nothing. Dragging order 3 onto the row of order 5 selects
    // that row and emits MoveRequested(3, 5).
    if (from >= 0 && to >= 0 && from != to) {
        setCurrentRow(row);
        emit MoveRequested(from, to);
    }
}

void TObjectList::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base handler runs first so the clicked row is current before RowActivated is emitted;
    // the signal fires for any kind of row.
    QListWidget::mouseDoubleClickEvent(e);
    const int row = currentRow();
    if (row >= 0) emit RowActivated(row);
}

}  // namespace ov
