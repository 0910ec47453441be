/*
 * Shared helpers that windows build their forms from: badge pictures as fallbacks for commodity
 * sprites, coloured labels, fixed-font listings that shrink their font to fit, order pages with OK
 * and Cancel, command button grids and tab sizing. The order-editing helpers check whether orders
 * may be changed before asking, then refresh the list after each change. Questions and messages go
 * through ask and show functions, which MessageBoxHooks fills with message boxes and callers may
 * replace.
 */
#include "windows/FormParts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/CommandGrid.h"
#include "game/Fields.h"
#include "models/SystemWindowModel.h"
#include "orders/OrderLine.h"
#include "orders/OrderModel.h"
#include "session/GameState.h"
#include "starmap/SpriteBank.h"
#include "windows/ObjectList.h"

namespace ov {

// Example: size 22 gives 10-pixel text for one or two characters and 8-pixel text for longer ones;
// size 11 gives 5, raised to the minimum of 6.
QPixmap Badge(const QString& text, QColor color, int size) {
    // Without an application object the picture falls back to a ratio of 1.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient grad(QPointF(size * 0.35, size * 0.3), size * 0.8);
    grad.setColorAt(0, color.lighter(160));
    grad.setColorAt(1, color.darker(130));
    p.setBrush(grad);
    p.setPen(QPen(color.darker(200), 1));
    // The corner radius is size/4.4, for example 5 pixels at size 22.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 4.4, size / 4.4);
    QFont f = p.font();
    f.setPixelSize(std::max(6, (text.size() > 2 ? 8 : 10) * size / 22));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return pm;
}

QPixmap CommodityPicture(const char* name, const QString& fallback, QColor color, int size) {
    std::string sprite = std::string("commodity-") + name;
    // The name is lowercased, so the sprite is found whatever case the caller uses.
    for (char& c : sprite) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // When the sprite bank has no scaled image, the coloured badge with the fallback text is used
    // instead.
    if (const QImage* img = SpriteBank().GetScaled(sprite, size, 1.0, kNoTint, size))
        return QPixmap::fromImage(*img);
    return Badge(fallback, color, size);
}

void SetLabelText(QLabel* l, const std::string& text, TColor color) {
    l->setText(Q(text));
    // Empty text or a colour of 0 clears the style sheet, leaving the label's default colour.
    l->setStyleSheet(text.empty() || color == 0 ? QString()
                                                : QStringLiteral("color: %1").arg(ToQColor(color).name()));
}

void SetColoredLabel(QLabel* l, const ColoredLabel& c) {
    SetLabelText(l, c.Text, c.Color);
}

QLabel* NamedLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QLabel* WrappedText(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

TListing::TListing(QWidget* parent) : QListWidget(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Uniform item sizes let the view skip measuring each line.
    setUniformItemSizes(true);
}

void TListing::SetLines(const std::vector<std::string>& lines) {
    // Updates are off while refilling, so the list is not repainted once per added line.
    setUpdatesEnabled(false);
    clear();
    widest_.clear();
    for (const std::string& line : lines) {
        const QString text = Q(line);
        // In a fixed font the line with the most characters is the widest, so only that line is
        // measured.
        if (text.size() > widest_.size()) widest_ = text;
        addItem(text);
    }
    FitFont();
    setUpdatesEnabled(true);
}

void TListing::resizeEvent(QResizeEvent* e) {
    QListWidget::resizeEvent(e);
    FitFont();
}

void TListing::FitFont() {
    // The item's text margins on either side.
    const int room =
        viewport()->width() - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) - 8;
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Steps down by half a point from the system size until the widest line fits the room or the
    // size reaches kSmallest; for example, 10 pt that first fits at 8.5 pt stops there.
    for (double size = f.pointSizeF(); size > kSmallest; size -= 0.5) {
        f.setPointSizeF(size);
        if (QFontMetrics(f).horizontalAdvance(widest_) <= room) break;
    }
    // The loop never tries kSmallest itself, so a line that still does not fit gets kSmallest
    // here.
    if (QFontMetrics(f).horizontalAdvance(widest_) > room) f.setPointSizeF(kSmallest);
    // The font is set only when it changed, so a resize that settles on the same size causes no
    // relayout.
    if (f != font()) setFont(f);
}

QWidget* OrderPage(const QString& title, QWidget* body, QGroupBox*& box, QPushButton*& ok,
                   QPushButton*& cancel) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    box = new QGroupBox(title, w);
    (new QVBoxLayout(box))->addWidget(body);
    v->addWidget(box);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), w);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), w);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    return w;
}

void MessageBoxHooks(QWidget* owner, std::function<bool(const QString&)>& ask,
                     std::function<void(const QString&)>& show) {
    ask = [owner](const QString& text) {
        // No is the preselected answer, and only Yes counts as consent.
        return QMessageBox::question(owner, QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    show = [owner](const QString& text) {
        QMessageBox::information(owner, QApplication::applicationName(), text);
    };
}

void TActivatingTree::keyPressEvent(QKeyEvent* e) {
    // Return and Enter go to OnReturn only when it is set and an item is current; otherwise the
    // tree handles the key as usual.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnReturn && currentItem()) {
        OnReturn(currentItem());
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

QWidget* CommandPanel(const QString& name, QWidget* parent, TCommandGrid*& grid) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    grid = new TCommandGrid(panel, 1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    return panel;
}

void FillChoices(QComboBox* box, const std::vector<std::string>& items) {
    // Signals are blocked so that clearing and refilling fire no change handlers, and index -1
    // leaves nothing chosen.
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& s : items) box->addItem(Q(s));
    box->setCurrentIndex(-1);
}

std::optional<std::string> AskTypedText(const QString& text, bool anyCharacter,
                                        const std::function<bool(const QString&)>& ask) {
    // The user is asked only when characters were removed; answering No gives nullopt, so no text
    // is sent.
    const TypedText t = CleanTypedText(S(text), anyCharacter);
    if (t.Removed && !ask(QStringLiteral("Some characters cannot be sent with an order and were left out or "
                                         "replaced:\n\n\"%1\"\n\nGive the "
                                         "order with this text?")
                              .arg(Q(t.Text))))
        return std::nullopt;
    return t.Text;
}

bool ConfirmOrderDelete(const GameState& g, int orderIndex, const std::function<bool(const QString&)>& ask,
                        const std::function<void(const QString&)>& show) {
    // When orders cannot be changed, the reason is shown and nothing is asked.
    if (const OrderResult can = CanModifyOrders(g); !can.Done) {
        show(Q(can.Message));
        return false;
    }
    QString question = QStringLiteral("Delete Order. Are you sure?");
    // An index out of range still asks, only without the order's description.
    if (orderIndex >= 0 && static_cast<size_t>(orderIndex) < g.OrderList.size()) {
        const std::string what = GetField(g.OrderList[static_cast<size_t>(orderIndex)], ofDescription);
        if (!what.empty()) question += QStringLiteral("\n\n") + Q(what);
    }
    return ask(question);
}

void ActivateListItem(const TObjectList& list, int row, const std::function<void(int32_t)>& onLeader,
                      const std::function<void(int32_t, int32_t, int32_t)>& onCenter) {
    const OrderItem item = list.Item(row);
    // Kind 5 items go to onLeader; other items centre the view on their coordinates unless all
    // three are 0.
    if (item.Kind == 5) {
        if (onLeader) onLeader(item.Index);
        return;
    }
    if ((item.X != 0 || item.Y != 0 || item.Z != 0) && onCenter) onCenter(item.X, item.Y, item.Z);
}

void OrdersTab::Show(int page) const {
    // Every notebook tab whose page property matches becomes current; if none matches, the
    // notebook stays where it was.
    for (int i = 0; i < Notebook->count(); ++i)
        if (Notebook->widget(i)->property("page").toInt() == page) Notebook->setCurrentIndex(i);
    // Pages' signals are blocked so that showing the Orders tab fires no page-change handlers.
    const QSignalBlocker block(Pages);
    Pages->setTabVisible(Pages->indexOf(Orders), true);
    Pages->setCurrentWidget(Orders);
}

void OrdersTab::Hide() const {
    Notebook->setCurrentIndex(0);
    // Leaves the Orders tab for Info before hiding it, again without page-change signals.
    if (Pages->currentWidget() == Orders) {
        const QSignalBlocker block(Pages);
        Pages->setCurrentWidget(Info);
    }
    Pages->setTabVisible(Pages->indexOf(Orders), false);
}

namespace {
void FitPages(QStackedWidget* stack) {
    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        // Only the current page keeps a Preferred policy; Ignored on the others keeps them out of
        // the stack's size.
        const auto policy = i == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        // Pages that already have the right policy are skipped, avoiding needless geometry
        // updates.
        if (page->sizePolicy().horizontalPolicy() == policy) continue;
        page->setSizePolicy(policy, policy);
        page->updateGeometry();
    }
}
}  // namespace

void SizeToCurrentPage(QStackedWidget* stack) {
    // The fit is redone whenever the page changes or a page is removed.
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack] { FitPages(stack); });
    QObject::connect(stack, &QStackedWidget::widgetRemoved, stack, [stack] { FitPages(stack); });
    FitPages(stack);
}

void SizeToCurrentPage(QTabWidget* tabs) {
    // The tab widget's page stack is looked for only among its direct children; without one
    // nothing is connected.
    if (auto* stack = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        SizeToCurrentPage(stack);
        // Pages added later take part once they are added.
        QObject::connect(tabs, &QTabWidget::currentChanged, stack, [stack] { FitPages(stack); });
    }
}

void AddCommands(TCommandGrid* grid, QWidget* parent, const std::vector<CommandSpec>& commands, int perRow) {
    grid->SetColumns(perRow);
    for (const CommandSpec& c : commands) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(c.Name));
        b->setText(QString::fromLatin1(c.Caption));
        b->setToolTip(QString::fromLatin1(c.Hint));
        // Buttons start disabled until the caller enables them.
        b->setEnabled(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        *c.Button = b;
        // Connected with the parent as context, so the click handler goes away with the parent.
        if (c.OnClick) QObject::connect(b, &QToolButton::clicked, parent, c.OnClick);
        grid->addWidget(b);
    }
}

void ConnectOrderEditing(TObjectList* list, GameState& g, const std::function<bool(const QString&)>& ask,
                         const std::function<void(const QString&)>& show,
                         const std::function<OrderResult(int32_t orderIndex)>& remove,
                         const std::function<void()>& refresh, const std::function<void()>& changed) {
    QObject::connect(list, &TObjectList::DeleteRequested, list,
                     [&g, &ask, &show, remove, refresh, &changed](int index) {
                         if (!ConfirmOrderDelete(g, index, ask, show)) return;
                         // After a confirmed delete, remove's message is shown if it has one and
                         // the list is refreshed in every case.
                         const OrderResult r = remove(index);
                         if (!r.Message.empty()) show(Q(r.Message));
                         refresh();
                         if (changed) changed();
                     });
    QObject::connect(list, &TObjectList::MoveRequested, list,
                     [&g, list, refresh, &changed](int from, int to) {
                         // A failed move changes nothing; after a successful one the moved order
                         // is selected at its new row.
                         if (!MoveOrder(g, from, to)) return;
                         refresh();
                         list->SelectOrder(to);
                         if (changed) changed();
                     });
}

QLabel* StatusLine(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblStatus"));
    l->setStyleSheet(QStringLiteral("color: #7a4a00"));
    // Hidden until a caller gives it a message and shows it.
    l->hide();
    return l;
}

QWidget* ListTab(const QString& tabName, const QString& listName, TObjectList*& list) {
    auto* tab = new QWidget;
    tab->setObjectName(tabName);
    list = new TObjectList(listName, tab);
    (new QVBoxLayout(tab))->addWidget(list);
    return tab;
}

bool ShowPageResult(const PageResult& r, QLabel* status, const std::function<void(const QString&)>& show) {
    // StayOnPage puts the message in the status line, also shows it as a box when Alert is set,
    // and returns true so the caller keeps the page; otherwise a non-empty message is shown as a
    // box and false is returned.
    if (r.StayOnPage) {
        status->setText(Q(r.Message));
        if (r.Alert) show(Q(r.Message));
        return true;
    }
    if (!r.Message.empty()) show(Q(r.Message));
    return false;
}

bool PressDefaultOk(const QKeyEvent* e, QPushButton* ok) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // Only a visible, enabled OK button is clicked; otherwise false lets the key go on to normal
    // handling.
    if (!ok || !ok->isVisible() || !ok->isEnabled()) return false;
    ok->click();
    return true;
}

}  // namespace ov
