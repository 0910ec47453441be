#pragma once
// TCommandGrid: a layout of equal cells for a row of command buttons. It holds up to Columns
// buttons per row, and when its width cannot take that many side by side it wraps them into as
// many rows as they need, so that a window in a narrow dock keeps every button in view.

#include <QLayout>
#include <vector>

namespace ov {

class TCommandGrid : public QLayout {
  public:
    /// columns: the most buttons side by side.
    explicit TCommandGrid(QWidget* parent, int columns);
    ~TCommandGrid() override;

    void SetColumns(int columns);
    /// How many buttons stand side by side at the layout's width now.
    int ColumnsAt(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

  private:
    std::vector<QLayoutItem*> items_;
    int columns_ = 1;
    /// The widest and the tallest of the buttons' size hints (and their minimum width).
    QSize Cell() const;
    int MinimumCellWidth() const;
    int HeightFor(int columns) const;
};

}  // namespace ov
