/*
 * A frameless modal popup listing the objects under the pointer, from which one is chosen. Choose
 * fills the list from PickItems, places the popup near the click and runs it. It returns the
 * clicked row, or -1 for an empty list, Esc or any other close. The full item text is kept in each
 * line's UserRole data. The delegate hands every line to ListBox1DrawItem, which draws the name in
 * its owner's colour together with a sun or unit sprite.
 */
#include "starmap/OVViewerPick.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <string>

#include "game/Colors.h"
#include "game/Fields.h"
#include "game/RecordFields.h"

namespace ov {

namespace {

constexpr TColor kOwnSunTint = 0x26E6FF, kOtherSunTint = 0x1A40FF;
constexpr int kBorder = 2;
/// Room for the icon before the name and a little after it.
constexpr int kExtraWidth = 52;

QColor Q(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

struct TUnitIcon {
    const char* Sprite = nullptr;
    int Width = 0;
};

/// The icon of a unit type; no sprite for types without one.
TUnitIcon UnitIcon(int32_t type) {
    switch (type) {
        case 1:
        case 6:
            return {"ship-scout", 33};
        case 2:
            return {"ship-transport", 33};
        case 3:
        case 7:
        case 13:
            return {"ship-frigate", 33};
        case 4:
            return {"ship-cruiser", 36};
        case 5:
            return {"ship-runabout", 27};
        case 8:
            return {"space-plague", 33};
        case 9:
            return {"killer-robot", 33};
        case 10:
            return {"ship-starbase", 36};
        case 11:
            return {"sensor-buoy", 30};
        default:
            return {};
    }
}

/// The list's delegate: every line is drawn by the picker and is one fixed height.
class TPickerDelegate : public QStyledItemDelegate {
  public:
    // The delegate only forwards painting and gives every row kItemHeight, matching the uniform
    // item sizes set on the list.
    TPickerDelegate(TfrmPicker& picker, QObject* parent) : QStyledItemDelegate(parent), picker_(picker) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        picker_.ListBox1DrawItem(*painter, index.row(), option.rect, option.state);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), TfrmPicker::kItemHeight};
    }

  private:
    TfrmPicker& picker_;
};

}  // namespace

TfrmPicker::TfrmPicker(QWidget* parent, TSpriteBank& bank)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), bank_(bank) {
    setWindowTitle(QStringLiteral("Ship Picker"));
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Window);

    ListBox1 = new QListWidget(Panel1);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette pal = ListBox1->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, pal.color(QPalette::WindowText));
    ListBox1->setPalette(pal);
    ListBox1->setItemDelegate(new TPickerDelegate(*this, ListBox1));
    // The list holds the focus, so its key presses are filtered here before it consumes them.
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::clicked, this, &TfrmPicker::ListBox1Click);

    resize(78, 175);
    LayOut();
}

QRect TfrmPicker::PickerRect(int count, int widestName, QPoint origin, int32_t x, int32_t y) {
    // The popup opens 10 pixels right of and 10 above the click. Its width is the widest name plus
    // 52, and its height is the rows plus the border on both sides.
    return {origin.x() + x + 10, origin.y() + y - 10, widestName + kExtraWidth,
            count * kItemHeight + 2 * kBorder};
}

void TfrmPicker::Fill(const std::vector<PickItem>& items, int32_t playerNum) {
    playerNum_ = playerNum;
    // Reset so that a close without a click reports -1.
    chosen_ = -1;
    ListBox1->clear();
    for (const PickItem& it : items) {
        // Only field 3, the name, is the visible text; the drawing code parses the rest from
        // UserRole.
        auto* line = new QListWidgetItem(QString::fromStdString(GetField(it.Text, 3)));
        line->setData(Qt::UserRole, QString::fromStdString(it.Text));
        ListBox1->addItem(line);
    }
}

void TfrmPicker::Place(QPoint origin, int32_t x, int32_t y) {
    const QFontMetrics fm(ListBox1->font());
    int widest = 0;
    for (int i = 0; i < ListBox1->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(ListBox1->item(i)->text()));
    setGeometry(PickerRect(ListBox1->count(), widest, origin, x, y));
    LayOut();
}

int TfrmPicker::Choose(const std::vector<PickItem>& items, QPoint origin, int32_t x, int32_t y,
                       int32_t playerNum) {
    Fill(items, playerNum);
    // An empty list returns without showing the popup.
    if (items.empty()) return -1;
    Place(origin, x, y);
    ListBox1->scrollToTop();
    if (exec() != QDialog::Accepted) return -1;
    return chosen_;
}

void TfrmPicker::LayOut() {
    Panel1->setGeometry(0, 0, width(), height());
    ListBox1->setGeometry(kBorder, kBorder, std::max(0, width() - 2 * kBorder),
                          std::max(0, height() - 2 * kBorder));
}

void TfrmPicker::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void TfrmPicker::ListBox1DrawItem(QPainter& canvas, int index, const QRect& rect, QStyle::State state) {
    // Rows that are out of range and empty rects draw nothing.
    if (index < 0 || index >= ListBox1->count() || rect.width() <= 0 || rect.height() <= 0) return;
    const std::string text = ListBox1->item(index)->data(Qt::UserRole).toString().toStdString();
    const SplitLine f(text);

    // The line is drawn off screen at its own size, so the sprites blend pixel by pixel and
    // everything is clipped to the line.
    QImage line(rect.size(), QImage::Format_ARGB32_Premultiplied);
    line.fill(state.testFlag(QStyle::State_Selected) ? ListBox1->palette().color(QPalette::Highlight)
                                                     : QColor(Qt::black));
    // Field 4 is the owner, with kPirateOwner as Int's fallback. Owner 0 draws in silver with an
    // untinted sun.
    const int32_t owner = f.Int(4, kPirateOwner);
    const bool system = f[1] == "S";
    const int32_t type = f.Int(6);
    {
        QPainter p(&line);
        QFont font = ListBox1->font();
        // Field 5 is the destroyed flag; destroyed objects are struck out.
        font.setStrikeOut(f[5] == "1");
        p.setFont(font);
        p.setPen(Q(owner == 0 ? clr::Silver : EmpireColors(owner)));
        const int baseline = 7 + QFontMetrics(font).ascent();
        p.drawText(QPoint(42, baseline), QString::fromStdString(std::string(f[3])));
        // A unit of type 0 gets a "?" where its icon would be.
        if (!system && type == 0) p.drawText(QPoint(8, baseline), QStringLiteral("?"));
    }
    if (system) {
        // A system's sun is tinted by owner: none for 0, one tint for the viewing player and
        // another for everyone else.
        const TColor tint = owner == 0 ? kNoTint : owner == playerNum_ ? kOwnSunTint : kOtherSunTint;
        DrawSprite(line, "sun", TRect{7, 0, 34, 27}, 1.0, tint, bank_);
    } else if (const TUnitIcon icon = UnitIcon(type); icon.Sprite) {
        DrawSpriteCentered(line, icon.Sprite, 21, 1.0, kNoTint, icon.Width, 13, bank_);
    }
    canvas.drawImage(rect.topLeft(), line);
}

void TfrmPicker::ListBox1Click(const QModelIndex& index) {
    if (!index.isValid()) return;
    chosen_ = index.row();
    accept();
}

void TfrmPicker::FormKeyPress(char& key) {
    // Any key but Esc is left alone. Setting key to 0 tells the callers it was consumed.
    if (key != 27) return;
    key = 0;
    reject();
}

namespace {

/// The character a key press types, 27 for Esc; 0 for keys that type none.
char TypedChar(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Escape) return 27;
    const QString t = e.text();
    // Keys that type nothing or more than one character, or a non-ASCII one, give 0 and are passed
    // on.
    return t.size() == 1 && t[0].unicode() < 128 ? static_cast<char>(t[0].unicode()) : 0;
}

}  // namespace

bool TfrmPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        char key = TypedChar(*static_cast<QKeyEvent*>(event));
        if (key != 0) {
            FormKeyPress(key);
            // Returning true keeps a consumed Esc from reaching the list.
            if (key == 0) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPicker::keyPressEvent(QKeyEvent* event) {
    char key = TypedChar(*event);
    if (key != 0) {
        FormKeyPress(key);
        if (key == 0) return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ov
