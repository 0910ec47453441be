/*
 * A QLayout that places its items in equal cells, row by row, and wraps them into more rows when
 * its width cannot hold the configured number of columns. Cells are as tall as the tallest size
 * hint. The column count at a given width comes from the widest minimum width. heightForWidth and
 * setGeometry both get their column count from ColumnsAt, so the height Qt reserves matches the
 * rows the items are actually placed in. The layout owns its items and deletes them on
 * destruction.
 */
#include "controls/CommandGrid.h"

#include <QWidget>
#include <algorithm>

namespace ov {

TCommandGrid::TCommandGrid(QWidget* parent, int columns) : QLayout(parent), columns_(std::max(1, columns)) {}

// takeAt(0) returns null once the list is empty, which ends the loop after every item has been
// deleted.
TCommandGrid::~TCommandGrid() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TCommandGrid::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    invalidate();
}

void TCommandGrid::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

int TCommandGrid::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* TCommandGrid::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* TCommandGrid::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

QSize TCommandGrid::Cell() const {
    QSize cell(0, 0);
    for (const QLayoutItem* item : items_) cell = cell.expandedTo(item->sizeHint());
    return cell;
}

int TCommandGrid::MinimumCellWidth() const {
    int w = 0;
    for (const QLayoutItem* item : items_) w = std::max(w, item->minimumSize().width());
    return w;
}

int TCommandGrid::ColumnsAt(int width) const {
    const int cell = std::max(1, MinimumCellWidth());
    const int inner = width - contentsMargins().left() - contentsMargins().right();
    // One spacing is added to the width because n cells need only n-1 gaps. For example, width
    // 300, no margins, cell 90 and spacing 6 give (300+6)/96 = 3 columns.
    const int fit = (inner + spacing()) / (cell + spacing());
    return std::clamp(fit, 1, std::max(1, std::min(columns_, count())));
}

int TCommandGrid::HeightFor(int columns) const {
    if (items_.empty()) return 0;
    // This is rounding up: 5 items in 2 columns need 3 rows.
    const int rows = (count() + columns - 1) / columns;
    return rows * Cell().height() + (rows - 1) * spacing() + contentsMargins().top() +
           contentsMargins().bottom();
}

QSize TCommandGrid::sizeHint() const {
    const int columns = std::max(1, std::min(columns_, count()));
    const QSize cell = Cell();
    return {columns * cell.width() + (columns - 1) * spacing() + contentsMargins().left() +
                contentsMargins().right(),
            HeightFor(columns)};
}

QSize TCommandGrid::minimumSize() const {
    return {MinimumCellWidth() + contentsMargins().left() + contentsMargins().right(), HeightFor(columns_)};
}

int TCommandGrid::heightForWidth(int width) const {
    return HeightFor(ColumnsAt(width));
}

void TCommandGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (items_.empty()) return;
    const QRect r = rect.marginsRemoved(contentsMargins());
    const int columns = ColumnsAt(rect.width());
    const int height = Cell().height();
    const int s = spacing();
    for (int i = 0; i < count(); ++i) {
        const int row = i / columns, column = i % columns;
        // Equal cells; the last column takes what the division leaves.
        const int left = r.left() + (r.width() + s) * column / columns;
        const int right = r.left() + (r.width() + s) * (column + 1) / columns - s;
        items_[static_cast<size_t>(i)]->setGeometry(
            QRect(left, r.top() + row * (height + s), right - left, height));
    }
}

}  // namespace ov
