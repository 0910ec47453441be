/*
 * Builds the Configuration tool window, which edits the shared TViewerSettings in place. It holds
 * a wrapping checklist of the map options from MapOptionItems, a help label, two font choice
 * lists, and buttons for bank draws, the debug log and closing. Ticking a box writes that option
 * to settings_ by its caption and reports it through OnOptionChanged. A font picked by the user is
 * stored as the setting, while MainFontChosen and EmpireFontChosen always follow what the lists
 * currently show. On showing, the window re-ticks its boxes from the settings and centres itself
 * on mainWindow_; a hide the program asks for calls OnHidden.
 */
#include "windows/OVConfigForm.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "orders/BankDraws.h"
#include "orders/Ledger.h"
#include "session/GameState.h"
#include "session/ViewerSettings.h"
#include "windows/OVDebugForm.h"

namespace ov {

namespace {

// Each option item keeps its help text under this role.
constexpr int kHelpRole = Qt::UserRole + 1;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

TfrmConfig::TfrmConfig(GameState& g, TViewerSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), g_(g), settings_(settings) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Configuration"));

    chklbOptions = new QListWidget(this);
    chklbOptions->setObjectName(QStringLiteral("chklbOptions"));
    chklbOptions->setFlow(QListView::TopToBottom);  // two columns: the list wraps into the next
    chklbOptions->setWrapping(true);
    chklbOptions->setResizeMode(QListView::Adjust);
    chklbOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    size_t n = 0;
    // MapOptionItems sets n to the number of entries in the table it returns.
    const TMapOptionItem* items = MapOptionItems(n);
    for (size_t i = 0; i < n; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(items[i].Caption), chklbOptions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(kHelpRole, QString::fromUtf8(items[i].Help));
        // Items start unchecked; their real states come from SetChecks when the window shows or
        // settings are shown.
        item->setCheckState(Qt::Unchecked);
    }
    // Sorting by caption breaks the table's order, so SetChecks finds each item by its caption
    // rather than by position.
    chklbOptions->sortItems();

    lblConfigHelp = new QLabel(this);
    lblConfigHelp->setObjectName(QStringLiteral("lblConfigHelp"));
    lblConfigHelp->setWordWrap(true);
    lblConfigHelp->setMinimumHeight(3 * fontMetrics().height());
    lblConfigHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QStringList families = QFontDatabase::families();
    cmbMainFont = new QComboBox(this);
    cmbMainFont->setObjectName(QStringLiteral("cmbMainFont"));
    cmbEmpireFont = new QComboBox(this);
    cmbEmpireFont->setObjectName(QStringLiteral("cmbEmpireFont"));
    for (QComboBox* list : {cmbMainFont, cmbEmpireFont}) {
        list->setEditable(false);
        list->addItems(families);
        // No family is chosen until ShowSettings selects the stored ones.
        list->setCurrentIndex(-1);
    }

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SpeedButton1 = new QPushButton(QStringLiteral("Bank Draws"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Recompute the credit draws from the global bank"));
    SpeedButton2 = new QPushButton(QStringLiteral("Debug Log"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Show or hide the debug log"));

    auto* fonts = new QGridLayout;
    fonts->addWidget(new QLabel(QStringLiteral("Main Font"), this), 0, 0);
    fonts->addWidget(cmbMainFont, 0, 1);
    fonts->addWidget(new QLabel(QStringLiteral("Empire Font"), this), 1, 0);
    fonts->addWidget(cmbEmpireFont, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chklbOptions, 1);
    layout->addWidget(lblConfigHelp);
    layout->addLayout(fonts);
    layout->addLayout(buttons);
    resize(520, 560);

    connect(chklbOptions, &QListWidget::itemClicked, this, &TfrmConfig::ShowHelp);
    connect(chklbOptions, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { ShowHelp(current); });
    // The help line follows the option under the pointer and the one just changed.
    chklbOptions->setMouseTracking(true);
    connect(chklbOptions, &QListWidget::itemEntered, this, &TfrmConfig::ShowHelp);
    // itemChanged also fires for check toggles. SetChecks blocks the list's signals, so only the
    // user's changes reach here. When SetOption returns false, OnOptionChanged is not called.
    connect(chklbOptions, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        chklbOptions->setCurrentItem(item);
        ShowHelp(item);
        const std::string caption = item->text().toStdString();
        if (!settings_.SetOption(caption, item->checkState() == Qt::Checked)) return;
        if (OnOptionChanged) OnOptionChanged(caption);
    });
    // textActivated fires only on the user's choice, so SelectFont changing the index never
    // overwrites the stored font. currentIndexChanged fires in both cases and keeps the Chosen
    // fields current.
    connect(cmbMainFont, &QComboBox::textActivated, this, [this](const QString& family) {
        settings_.Options.MainFont = family.toStdString();
        if (OnMainFontChanged) OnMainFontChanged();
    });
    connect(cmbEmpireFont, &QComboBox::textActivated, this,
            [this](const QString& family) { settings_.Options.EmpireFont = family.toStdString(); });
    // What the font lists show is the font stored.
    connect(cmbMainFont, &QComboBox::currentIndexChanged, this,
            [this] { settings_.MainFontChosen = FontText(cmbMainFont); });
    connect(cmbEmpireFont, &QComboBox::currentIndexChanged, this,
            [this] { settings_.EmpireFontChosen = FontText(cmbEmpireFont); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        RefreshCreditDrawsFromGlobalBank(g_);
        emit LedgerChanged();
        // The help label shows a summary of the recomputed draws.
        lblConfigHelp->setText(BankDrawsText());
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        // With no debug box set, the button does nothing.
        if (debugBox_) debugBox_->setVisible(!debugBox_->isVisible());
    });
}

QListWidgetItem* TfrmConfig::OptionItem(const QString& caption) const {
    // Captions are matched exactly; when several items share a caption, the first one found is
    // used.
    const auto found = chklbOptions->findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void TfrmConfig::SetChecks() {
    const TMapOptions& o = settings_.Options;
    const QSignalBlocker block(chklbOptions);
    size_t n = 0;
    const TMapOptionItem* items = MapOptionItems(n);
    for (size_t i = 0; i < n; ++i) {
        if (QListWidgetItem* item = OptionItem(QString::fromUtf8(items[i].Caption)))
            item->setCheckState(o.*items[i].Flag ? Qt::Checked : Qt::Unchecked);
    }
}

// Any name other than kDefaultFont, or the default font when it is installed, comes back
// unchanged. Otherwise the desktop's general font family is returned if it is in the list, and the
// name itself if not.
std::string TfrmConfig::InstalledFont(const std::string& name) {
    // The default font is a Windows one: on a desktop without it the desktop's own font stands
    // in, by name, so that the boxes show what the map draws with.
    if (name != TViewerSettings::kDefaultFont ||
        QFontDatabase::families().contains(Q(name), Qt::CaseInsensitive))
        return name;
    // The family the desktop's font resolves to ("Sans Serif" is no family of the list).
    const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    return QFontDatabase::families().contains(desktop) ? desktop.toStdString() : name;
}

void TfrmConfig::SelectFont(QComboBox* list, const std::string& name) {
    // MatchFixedString compares without case. When no family matches, the index becomes -1, the
    // list shows "name (not installed)" as its placeholder, and FontText gives an empty string.
    list->setCurrentIndex(list->findText(Q(name), Qt::MatchFixedString));
    // A stored font this computer lacks stays the setting; the map draws with a substitute.
    list->setPlaceholderText(list->currentIndex() < 0 ? QStringLiteral("%1 (not installed)").arg(Q(name))
                                                      : QString());
}

std::string TfrmConfig::FontText(const QComboBox* list) {
    return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
}

void TfrmConfig::ShowSettings() {
    SelectFont(cmbMainFont, settings_.Options.MainFont);
    SelectFont(cmbEmpireFont, settings_.Options.EmpireFont);
    // These are set here as well because currentIndexChanged does not fire when SelectFont leaves
    // the index where it was.
    settings_.MainFontChosen = FontText(cmbMainFont);
    settings_.EmpireFontChosen = FontText(cmbEmpireFont);
    SetChecks();
}

QString TfrmConfig::BankDrawsText() const {
    // With no turn file loaded, or no capital, there is nothing to add up.
    if (g_.TurnFileA.empty() || g_.CapitalSID <= 0)
        return QStringLiteral(
            "Bank Draws: no capital in this turn, so there are no draws from the global bank.");
    int draws = 0;
    int64_t credits = 0;
    // The ledger's bank draw entries are counted and summed. For example, draws of 300 and 200
    // give "2 draw(s) of 500 credits".
    for (size_t i = 0; i < g_.TheLedger.Count(); ++i) {
        const TLedgerRec& e = g_.TheLedger[i];
        if (e.Action != laBankDraw) continue;
        ++draws;
        credits += e.Amount;
    }
    if (draws == 0)
        return QStringLiteral(
            "Bank Draws recomputed: no system runs short of credits this turn, nothing is drawn "
            "from the global bank.");
    return QStringLiteral(
               "Bank Draws recomputed: %1 draw(s) of %2 credits in all from the global bank at your "
               "capital; the systems' ledgers show them.")
        .arg(draws)
        .arg(credits);
}

void TfrmConfig::ShowHelp(QListWidgetItem* item) {
    lblConfigHelp->setText(item ? item->data(kHelpRole).toString() : QString());
}

void TfrmConfig::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    SetChecks();
    ShowHelp(chklbOptions->currentItem());
    // Subtracting this window's own centre from the main window's centre moves it so the two
    // centres meet.
    if (mainWindow_) move(mainWindow_->geometry().center() - rect().center());
    emit VisibilityChanged(true);
}

void TfrmConfig::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A change made here is kept at once, whatever happens to the viewer afterwards.
    if (!e->spontaneous() && OnHidden) OnHidden();
    emit VisibilityChanged(false);
}

}  // namespace ov
