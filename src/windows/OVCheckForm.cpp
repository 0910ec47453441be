/*
 * Builds the order check tool window: a summary line with a Check Again button, a five-column list
 * of findings, and a details label under it. RefreshData runs CheckOrders on the shared GameState,
 * using the options from Options (defaults when unset). It keeps the findings in findings_ and
 * adds one top-level row per finding in the same order, so a row's index is its finding's index.
 * ShowDetails and Activate rely on that to go from a row back to its finding. Selecting a row
 * fills the details label, and a double-click or Return hands the finding to OnFindingActivated.
 */
#include "windows/OVCheckForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "session/GameState.h"
#include "windows/FormParts.h"

namespace ov {

TfrmCheck::TfrmCheck(GameState& g, QWidget* parent) : QWidget(parent, Qt::Tool), g_(g) {
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("Check Orders"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    btnCheckAgain = new QPushButton(QStringLiteral("Check Again"), this);
    btnCheckAgain->setObjectName(QStringLiteral("btnCheckAgain"));
    top->addWidget(lblSummary, 1);
    top->addWidget(btnCheckAgain);
    layout->addLayout(top);
    auto* list = new TActivatingTree(this);
    lvFindings = list;
    lvFindings->setObjectName(QStringLiteral("lvFindings"));
    lvFindings->setRootIsDecorated(false);
    lvFindings->setAlternatingRowColors(true);
    lvFindings->setUniformRowHeights(true);
    lvFindings->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Check"),
                                 QStringLiteral("Object"), QStringLiteral("Order"),
                                 QStringLiteral("What is wrong")});
    lvFindings->header()->setStretchLastSection(true);
    layout->addWidget(lvFindings, 1);
    // The selected finding in full, as long as it is.
    lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    lblDetails->setWordWrap(true);
    lblDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The details label keeps room for three lines even when empty, so the list above it does not
    // change height as selections change.
    lblDetails->setMinimumHeight(3 * fontMetrics().lineSpacing());
    lblDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lblDetails);
    auto* hint = WrappedText(
        QStringLiteral("Double-click a finding (or press Return) to open its object's window on the order."),
        this);
    hint->setEnabled(false);
    layout->addWidget(hint);
    connect(lvFindings, &QTreeWidget::currentItemChanged, this, [this] { ShowDetails(); });
    // Check Again reruns the check but never forces the window to show.
    connect(btnCheckAgain, &QPushButton::clicked, this, [this] { RefreshData(false); });
    connect(lvFindings, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Activate(lvFindings->indexOfTopLevelItem(item)); });
    list->OnReturn = [this](QTreeWidgetItem* item) { Activate(lvFindings->indexOfTopLevelItem(item)); };
    resize(1000, 340);
}

void TfrmCheck::RefreshData(bool forceShow) {
    // Without an Options hook the check runs with default-constructed options.
    findings_ = CheckOrders(g_, Options ? Options() : OrderCheckOptions{});
    lvFindings->clear();
    size_t errors = 0;
    for (const OrderFinding& f : findings_) {
        // Adding the comparison counts errors. Every finding that is not an error is later counted
        // as a warning.
        errors += f.Severity == CheckSeverity::Error;
        // Order numbers are shown 1-based: OrderIndex 0 appears as "#1" followed by the order
        // text, and a negative index shows "-".
        const QString order = f.OrderIndex >= 0
                                  ? QStringLiteral("#%1 %2").arg(f.OrderIndex + 1).arg(Q(f.Order))
                                  : QStringLiteral("-");
        auto* item =
            new QTreeWidgetItem({QString::fromLatin1(SeverityName(f.Severity)),
                                 QString::fromLatin1(CheckKindName(f.Kind)), Q(f.Object), order, Q(f.Text)});
        item->setToolTip(4, Q(f.Text));
        item->setToolTip(3, order);
        if (f.Severity == CheckSeverity::Error) item->setForeground(0, QColor(0xC0, 0x10, 0x10));
        lvFindings->addTopLevelItem(item);
    }
    // The first four columns fit their contents and the last stretches. Object and order are then
    // capped at 180 and 240 pixels so long entries do not squeeze the text column.
    for (int c = 0; c < 4; ++c) lvFindings->resizeColumnToContents(c);
    lvFindings->setColumnWidth(2, std::min(lvFindings->columnWidth(2), 180));
    lvFindings->setColumnWidth(3, std::min(lvFindings->columnWidth(3), 240));
    const size_t warnings = findings_.size() - errors;
    const QString orders = QStringLiteral("%1 orders checked").arg(g_.OrderList.size());
    if (findings_.empty()) {
        lblSummary->setText(orders + QStringLiteral(": no problems found."));
    } else {
        // For example, 12 orders with one error and three warnings read "12 orders checked: 1
        // error, 3 warnings."
        lblSummary->setText(orders + QStringLiteral(": %1 error%2, %3 warning%4.")
                                         .arg(errors)
                                         .arg(errors == 1 ? "" : "s")
                                         .arg(warnings)
                                         .arg(warnings == 1 ? "" : "s"));
    }
    // Selecting the first row shows its details at once. With no rows, ShowDetails clears the
    // label.
    if (lvFindings->topLevelItemCount() > 0) lvFindings->setCurrentItem(lvFindings->topLevelItem(0));
    ShowDetails();
    if (forceShow) {
        show();
        raise();
    }
}

void TfrmCheck::ShowDetails() {
    // With no current item, indexOfTopLevelItem gives -1, which clears the label.
    const int row = lvFindings->indexOfTopLevelItem(lvFindings->currentItem());
    if (row < 0 || static_cast<size_t>(row) >= findings_.size()) {
        lblDetails->clear();
        return;
    }
    const OrderFinding& f = findings_[static_cast<size_t>(row)];
    // The label renders rich text, so object, order and text are HTML-escaped. The severity name
    // is inserted as it is.
    QString head = QStringLiteral("<b>%1</b> &mdash; %2")
                       .arg(QString::fromLatin1(SeverityName(f.Severity)), Q(f.Object).toHtmlEscaped());
    if (f.OrderIndex >= 0)
        head += QStringLiteral(", order #%1 &ldquo;%2&rdquo;")
                    .arg(f.OrderIndex + 1)
                    .arg(Q(f.Order).toHtmlEscaped());
    lblDetails->setText(head + QStringLiteral("<br>") + Q(f.Text).toHtmlEscaped());
}

void TfrmCheck::Activate(int row) {
    if (row < 0 || static_cast<size_t>(row) >= findings_.size() || !OnFindingActivated) return;
    OnFindingActivated(findings_[static_cast<size_t>(row)]);
}

void TfrmCheck::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit VisibilityChanged(true);
}

void TfrmCheck::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit VisibilityChanged(false);
}

}  // namespace ov
