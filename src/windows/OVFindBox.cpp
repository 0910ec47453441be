/*
 * A popup find box over the map. Open rebuilds the finder's index from the game state, then Search
 * runs the typed text through it (at most kMaxHits hits) and rebuilds the list. FitHeight sizes
 * the box to at most kMaxLines rows, and Choose hides the box and hands the chosen hit's kind and
 * ID to OnChoose. List rows match hits_ one to one, apart from the disabled "Nothing found" line,
 * so Choose checks every row against hits_. One event filter, on both the edit and the list, turns
 * Esc, Enter, Up and Down into these actions.
 */
#include "windows/OVFindBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "session/GameState.h"
#include "windows/FormParts.h"

namespace ov {

namespace {
// The box's widest size in pixels; FitHeight narrows it to the parent's width minus 20, but never
// below 120.
constexpr int kWidth = 340;
// The most rows shown at once; with more hits the list scrolls.
constexpr int kMaxLines = 12;
constexpr size_t kMaxHits = 100;
}  // namespace

// A popup: it stays above the tool windows, which may lie over the map, and a click elsewhere
// closes it.
TFindBox::TFindBox(const GameState& g, QWidget* parent) : QFrame(parent, Qt::Popup), g_(g) {
    setObjectName(QStringLiteral("FindBox"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setPlaceholderText(QStringLiteral("Find a system, ship or leader"));
    edtFind->setClearButtonEnabled(true);
    edtFind->installEventFilter(this);
    lstFound = new QListWidget(this);
    lstFound->setObjectName(QStringLiteral("lstFound"));
    lstFound->setUniformItemSizes(true);
    lstFound->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    lay->setSpacing(2);
    lay->addWidget(edtFind);
    lay->addWidget(lstFound);
    // textEdited fires only for the user's edits, so the search runs at each keystroke but not
    // when the text is set from code.
    connect(edtFind, &QLineEdit::textEdited, this, [this] { Search(); });
    connect(lstFound, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Choose(lstFound->row(item)); });
    hide();
}

void TFindBox::Open(const QRect& map) {
    // The index is rebuilt at each opening so the names match the turn as it is now. The text kept
    // from the last opening is then searched again.
    finder_.Index(g_);
    Search();
    // Centred at the top of the map.
    move(map.left() + std::max(0, (map.width() - width()) / 2), map.top() + 10);
    show();
    raise();
    edtFind->setFocus(Qt::ShortcutFocusReason);
    edtFind->selectAll();
}

void TFindBox::Search() {
    hits_ = finder_.Find(S(edtFind->text()), kMaxHits);
    lstFound->clear();
    for (const FindHit& h : hits_) {
        auto* item = new QListWidgetItem(Q(h.Name) + QStringLiteral("  \u2014  ") + Q(h.Detail), lstFound);
        if (h.Own) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    }
    if (hits_.empty() && !edtFind->text().trimmed().isEmpty()) {
        // NoItemFlags leaves the line disabled, so it cannot be clicked or chosen, and Choose
        // rejects it anyway because hits_ is empty.
        auto* none = new QListWidgetItem(QStringLiteral("Nothing found"), lstFound);
        none->setFlags(Qt::NoItemFlags);
    }
    // The first hit is highlighted so that Enter chooses it.
    if (!hits_.empty()) lstFound->setCurrentRow(0);
    FitHeight();
}

void TFindBox::FitHeight() {
    const int lines = std::min(lstFound->count(), kMaxLines);
    // With no lines the list is hidden and the box shrinks to the edit alone.
    lstFound->setVisible(lines > 0);
    const int line =
        lstFound->sizeHintForRow(0) > 0 ? lstFound->sizeHintForRow(0) : fontMetrics().height() + 4;
    lstFound->setFixedHeight(lines * line + 2 * lstFound->frameWidth());
    // Example: a parent 300 wide gives min(340, max(120, 280)) = 280; a parent 100 wide gives 120.
    const int width = parentWidget() ? std::min(kWidth, std::max(120, parentWidget()->width() - 20)) : kWidth;
    // The list was shown, hidden or resized just now: the layout's size hint is brought up to date
    // first, so that the box fits the lines it has.
    layout()->activate();
    resize(width, sizeHint().height());
}

bool TFindBox::Choose(int row) {
    // Row -1 means the highlighted row, or row 0 when none is highlighted (currentRow is -1).
    if (row < 0) row = std::max(0, lstFound->currentRow());
    if (row >= static_cast<int>(hits_.size())) return false;
    // The hit is copied before the callback, so it stays intact even if OnChoose reopens the box
    // and Search replaces hits_.
    const FindHit hit = hits_[static_cast<size_t>(row)];
    hide();
    if (OnChoose) OnChoose(hit.Kind, hit.ID);
    return true;
}

bool TFindBox::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
        case Qt::Key_Escape:
            hide();
            // Focus goes back to the parent so the main window's keys work again.
            if (parentWidget()) parentWidget()->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Choose();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Only in the edit do Up and Down move the highlight, clamped to the first and last
            // hit. In the list they fall through to its own navigation.
            if (watched == edtFind && !hits_.empty()) {
                const int step = k->key() == Qt::Key_Down ? 1 : -1;
                const int last = static_cast<int>(hits_.size()) - 1;
                lstFound->setCurrentRow(std::clamp(lstFound->currentRow() + step, 0, last));
                return true;
            }
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, e);
}

}  // namespace ov
