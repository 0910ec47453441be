/*
 * Runs the online window for a turn mailbox: sign in with an e-mailed code, list the player's
 * games, download a turn to open it and send orders. Short calls such as sign-in and refresh block
 * the window under a wait cursor, with SetStatus repainting first. Downloads and sends go through
 * Transfer, which runs the job on a worker thread inside a local event loop, so the window keeps
 * painting and can cancel. busy_ and job_ are set only during a transfer, and while they are set,
 * reject, CancelClick and CloseOpenWindow turn a close into a cancel. ShowOnline opens no second
 * window while g_openOnline points at one, and returns the path of the chosen turn file, or an
 * empty string.
 */
#include "windows/OVOnlineForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QThread>

#include "mailbox/MailboxProtocol.h"
#include "session/GameState.h"

namespace ov {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

/// The wait cursor while a request blocks the window.
struct WaitCursor {
    // Held for the length of a blocking call; the destructor restores the cursor even when the
    // scope is left early.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Also used to put the button's caption back after sign-out.
const char* kSendCode = "Send me a code";

// Checked in this order: no turn, then a closed turn (sent or not), then orders changed since
// sending, then sent. A Sent of "?" gives plain "Sent", any other non-empty value is shown through
// FormatDue, and an empty one means not sent.
QString OrdersText(const TOnlineGame& g, bool changedSinceSent) {
    if (g.Turn == 0) return QStringLiteral("No turn yet");
    if (g.Closed)
        return g.Sent.empty() ? QStringLiteral("Not sent; turn closed") : QStringLiteral("Sent; turn closed");
    if (changedSinceSent) return QString::fromUtf8(kChangedSinceSent);
    if (g.Sent == "?") return QStringLiteral("Sent");
    if (!g.Sent.empty()) return QStringLiteral("Sent ") + Q(FormatDue(g.Sent));
    return QStringLiteral("Not sent yet");
}

}  // namespace

MailboxResult RunTransfer(TMailbox& box, TMailboxTransfer& job,
                          const std::function<void(qint64, qint64)>& progress) {
    // The progress reaches this thread through the event loop; calls still queued when the
    // transfer ends go with the context.
    QObject context;
    // Runs on the worker thread but only queues the call, so progress runs on this thread while
    // loop.exec() is spinning.
    job.Progress = [&context, progress](int64_t got, int64_t total) {
        if (!progress) return;
        QMetaObject::invokeMethod(
            &context, [progress, got, total] { progress(got, total); }, Qt::QueuedConnection);
    };
    QEventLoop loop;
    // The job runs on its own thread while this thread stays in the event loop, so the window
    // repaints and Cancel can be clicked.
    const std::unique_ptr<QThread> thread(QThread::create([&job] { job.Run(); }));
    // Queued, so that if the thread finishes before loop.exec() starts, the quit waits in the
    // queue and still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    // wait() makes sure the thread has fully ended before its QThread is destroyed at the end of
    // this function.
    thread->wait();
    // The job must not keep a callback that refers to context, which is destroyed on return.
    job.Progress = nullptr;
    // Every job, cancelled or not, goes through Finish for its result.
    return box.Finish(job);
}

MailboxResult RunTransferWithProgress(TMailbox& box, TMailboxTransfer& job, const QString& heading,
                                      QWidget* parent) {
    // A range of 0 to 0 shows a busy bar until a total is known.
    QProgressDialog dialog(heading, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("Orvanta - Online"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    // Both are off, so the dialog stays up when the bar reaches its maximum and goes away only
    // when it leaves scope on return.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Cancel only sets the job's flag; the result still comes back through RunTransfer and Finish.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&job] { job.Cancel = true; });
    dialog.show();
    return RunTransfer(box, job, [&dialog](qint64 got, qint64 total) {
        if (total <= 0) return;
        dialog.setRange(0, 1000);
        // Measured in thousandths so the value fits an int even for large files: 300 of 1200 bytes
        // gives 250.
        dialog.setValue(static_cast<int>(got * 1000 / total));
    });
}

TfrmOnline::TfrmOnline(TMailbox& box, GameState& g, bool atStartup, QWidget* parent)
    : QDialog(parent), box_(box), g_(g) {
    // These are defaults; a caller may replace AskYesNo and Warn after construction.
    AskYesNo = [this](const QString& text, bool warning) {
        const auto icon = warning ? QMessageBox::Warning : QMessageBox::Question;
        QMessageBox m(icon, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, this);
        return m.exec() == QMessageBox::Yes;
    };
    Warn = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok); };
    CreateOnline(atStartup);
}

void TfrmOnline::CreateOnline(bool atStartup) {
    setWindowTitle(QStringLiteral("Orvanta - Online"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Fixed size, because the children below are placed at absolute positions.
    setFixedSize(760, 420);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto label = [this](const char* text, int left, int top) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->move(left, top);
        return l;
    };
    auto button = [this](const char* text, int left, int top, int width) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setGeometry(left, top, width, 28);
        // No auto-default, so Return goes to keyPressEvent or to the one default button, Open, and
        // not to whichever button last had the focus.
        b->setAutoDefault(false);
        return b;
    };

    label("E-mail:", 12, 17);
    FEmail = new QLineEdit(Q(box_.SignInEmail()), this);
    FEmail->setGeometry(70, 13, 250, 21);
    FBtnSendCode = button(kSendCode, 328, 10, 120);
    FWho = label("", 460, 17);
    FWho->setMinimumWidth(290);
    label("Code:", 12, 47);
    FCode = new QLineEdit(this);
    FCode->setMaxLength(8);
    FCode->setGeometry(70, 43, 90, 21);
    FBtnSignIn = button("Sign in", 168, 40, 80);
    FBtnSignOut = button("Sign out", 256, 40, 80);
    label("My games:", 12, 76);

    FList = new QTreeWidget(this);
    FList->setGeometry(12, 94, 736, 242);
    FList->setRootIsDecorated(false);
    FList->setItemsExpandable(false);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setAllColumnsShowFocus(true);
    // Captions and widths together; the loop below sets widths by index, so this order is the
    // column order FillGameList fills.
    const std::pair<const char*, int> columns[] = {
        {"Game", 50},        {"Title", 170},       {"Position", 60},  {"Turn", 50},
        {"Orders due", 135}, {"Your orders", 175}, {"On this PC", 75}};
    QStringList captions;
    for (const auto& [caption, width] : columns) captions << QString::fromUtf8(caption);
    FList->setHeaderLabels(captions);
    for (int i = 0; i < FList->columnCount(); ++i) FList->setColumnWidth(i, columns[i].second);
    // The selection keeps its highlight when the list loses the focus.
    QPalette pal = FList->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setBrush(QPalette::Inactive, role, pal.brush(QPalette::Active, role));
    FList->setPalette(pal);

    FStatus = label("", 12, 346);
    FStatus->setFixedWidth(736);
    FBtnRefresh = button("Refresh", 12, 376, 90);
    FBtnOpen = button("Download && Open", 110, 376, 130);
    // The default button, so Return in the list opens the selected game.
    FBtnOpen->setDefault(true);
    FBtnSend = button("Send Orders", 248, 376, 110);
    FBtnClose = button(atStartup ? "Quit" : "Close", 648, 376, 100);
    FProgress = new QProgressBar(this);
    FProgress->setGeometry(370, 380, 180, 20);
    FProgress->setTextVisible(true);
    FProgress->hide();
    FBtnCancel = button("Cancel", 558, 376, 80);
    FBtnCancel->hide();

    connect(FBtnSendCode, &QPushButton::clicked, this, [this] { SendCodeClick(); });
    connect(FBtnSignIn, &QPushButton::clicked, this, [this] { SignInClick(); });
    connect(FBtnSignOut, &QPushButton::clicked, this, [this] { SignOutClick(); });
    connect(FBtnRefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    connect(FBtnOpen, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(FBtnSend, &QPushButton::clicked, this, [this] { SendClick(); });
    // reject is virtual, so this reaches TfrmOnline::reject, which cancels a running transfer
    // instead of closing.
    connect(FBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(FBtnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateGameButtons(); });
    // A double-click opens only when Open is enabled, so a game without a turn does nothing.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FBtnOpen->isEnabled()) OpenClick();
    });

    // Filled from what the mailbox object already holds; the network is contacted only on the
    // first show.
    FillGameList();
    UpdateSignInControls();
}

namespace {
// QPointer clears itself when the form is destroyed, so OpenWindow never returns a dangling
// pointer.
QPointer<TfrmOnline> g_openOnline;
}  // namespace

TfrmOnline* TfrmOnline::OpenWindow() {
    return g_openOnline.data();
}

void TfrmOnline::CloseOpenWindow() {
    TfrmOnline* open = OpenWindow();
    if (!open) return;
    // Closing in the middle of a transfer only cancels it; Transfer reads closeWhenDone_ once
    // RunTransfer returns and rejects then.
    if (open->busy_) {
        open->closeWhenDone_ = true;
        open->CancelClick();
        return;
    }
    // Calls the base reject directly; the override would differ only while busy, which is ruled
    // out above.
    open->QDialog::reject();
}

QString TfrmOnline::ShowOnline(TMailbox& box, GameState& g, bool atStartup, QWidget* parent,
                               std::function<bool(const TOnlineGame&)> beforeSend,
                               std::function<void()> sent) {
    // A second call raises the window already open and returns empty; only the first call's loop
    // returns a path.
    if (TfrmOnline* open = OpenWindow()) {
        open->raise();
        open->activateWindow();
        return {};
    }
    // On the stack: the local loop below keeps this frame alive until the dialog finishes.
    TfrmOnline form(box, g, atStartup, parent);
    form.BeforeSend = std::move(beforeSend);
    form.OnOrdersSent = std::move(sent);
    // Not modal: the map and the tool windows answer while the player signs in, reads the list
    // or waits for a transfer.
    form.setWindowModality(Qt::NonModal);
    g_openOnline = &form;
    QEventLoop loop;
    QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
    form.show();
    // Runs until the dialog finishes through accept or reject; the caller waits here while the
    // rest of the program keeps running.
    loop.exec();
    g_openOnline = nullptr;
    // A window closed from outside (the main window closing) opens nothing.
    return form.result() == QDialog::Accepted && !form.closeWhenDone_ ? form.Chosen() : QString();
}

void TfrmOnline::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show contacts the mailbox; later shows keep the list as it is.
    if (shown_) return;
    shown_ = true;
    if (box_.SignedIn())
        RefreshClick();
    else
        SetStatus(QStringLiteral("Sign in: enter your e-mail address and click Send me a code."));
}

void TfrmOnline::UpdateSignInControls() {
    const bool in = box_.SignedIn();
    // The sign-in fields are usable only while signed out, and Sign out only while signed in.
    for (QWidget* w : {static_cast<QWidget*>(FEmail), static_cast<QWidget*>(FCode),
                       static_cast<QWidget*>(FBtnSendCode), static_cast<QWidget*>(FBtnSignIn)})
        w->setEnabled(!in);
    FBtnSignOut->setEnabled(in);
    if (!in)
        FWho->setText(QStringLiteral("Not signed in"));
    else if (!box_.MailboxPlayerName.empty())
        FWho->setText(QStringLiteral("Signed in as ") + Q(box_.MailboxPlayerName));
    else
        FWho->setText(QStringLiteral("Signed in (") + Q(box_.SignInEmail()) + QStringLiteral(")"));
}

void TfrmOnline::SetStatus(const QString& text) {
    FStatus->setText(text);
    // repaint() paints at once, because the calls that follow often block without returning to the
    // event loop.
    FStatus->repaint();
}

void TfrmOnline::FillGameList() {
    int before = -1;
    // The selection is remembered as an index into OnlineGames, not as an item, because clear()
    // deletes the items.
    if (const QTreeWidgetItem* item = FList->currentItem(); item && item->isSelected())
        before = item->data(0, Qt::UserRole).toInt();
    FList->clear();
    QTreeWidgetItem* select = nullptr;
    QTreeWidgetItem* loaded = nullptr;
    for (size_t i = 0; i < box_.OnlineGames.size(); ++i) {
        const TOnlineGame& game = box_.OnlineGames[i];
        // "On this PC" checks for the turn's A file on disk, and only for a game that has a turn.
        const bool here = game.Turn > 0 && QFileInfo::exists(Q(box_.OnlineGameFile(game, 'A').Path));
        auto* item = new QTreeWidgetItem(
            FList, QStringList{QString::number(game.Game), Q(game.Title), QString::number(game.Position),
                               game.Turn > 0 ? QString::number(game.Turn) : QStringLiteral("-"),
                               Q(FormatDue(game.Due)), OrdersText(game, box_.ChangedSinceSent(game)),
                               here ? QStringLiteral("Yes") : QStringLiteral("No")});
        // Each item carries its index into OnlineGames, which SelectedGame reads back.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        if (static_cast<int>(i) == before) select = item;
        if (!loaded && box_.IsLoadedTurn(game)) loaded = item;
    }
    // Fallbacks in order: the game selected before, else the one whose turn is loaded, else the
    // first; an empty list selects nothing.
    if (!select) select = loaded;
    if (!select) select = FList->topLevelItem(0);
    if (select) {
        FList->setCurrentItem(select);
        select->setSelected(true);
    }
    FWho->setText(box_.MailboxPlayerName.empty()
                      ? QString()
                      : QStringLiteral("Signed in as ") + Q(box_.MailboxPlayerName));
    UpdateGameButtons();
}

void TfrmOnline::RefreshOrderState() {
    // Skipped while a transfer runs; Transfer ends by updating the buttons.
    if (!busy_) FillGameList();
}

const TOnlineGame* TfrmOnline::SelectedGame() const {
    const QList<QTreeWidgetItem*> items = FList->selectedItems();
    if (items.isEmpty()) return nullptr;
    const int i = items.first()->data(0, Qt::UserRole).toInt();
    // Bounds-checked, because OnlineGames may have been replaced since the list was filled.
    return i >= 0 && i < static_cast<int>(box_.OnlineGames.size()) ? &box_.OnlineGames[i] : nullptr;
}

void TfrmOnline::UpdateGameButtons() {
    const TOnlineGame* game = SelectedGame();
    FBtnOpen->setEnabled(game && game->Turn > 0);
    // Open needs a turn; Send also needs that turn not to be closed.
    FBtnSend->setEnabled(game && game->Turn > 0 && !game->Closed);
}

void TfrmOnline::SendCodeClick() {
    const std::string email = FEmail->text().trimmed().toStdString();
    if (email.empty()) {
        SetStatus(QStringLiteral("Enter your e-mail address first."));
        FEmail->setFocus();
        return;
    }
    SetStatus(QStringLiteral("Asking the turn mailbox for a code..."));
    MailboxResult r;
    {
        // A blocking call under the wait cursor; the scope ends the cursor before the result is
        // shown.
        WaitCursor wait;
        r = box_.StartSignIn(email);
    }
    SetStatus(Q(r.Message));
    if (r.Ok) {
        // The caption changes so that a second click reads as asking for another code.
        FBtnSendCode->setText(QStringLiteral("Send a new code"));
        FCode->setFocus();
    }
}

void TfrmOnline::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Return in the code field signs in, and in the e-mail field asks for a code, instead of
    // reaching the default button, Open.
    if (enter && focusWidget() == FCode) {
        if (FBtnSignIn->isEnabled()) SignInClick();
        return;
    }
    if (enter && focusWidget() == FEmail) {
        if (FBtnSendCode->isEnabled()) SendCodeClick();
        return;
    }
    // Other keys, and Return elsewhere, go to QDialog: Return presses the default button and
    // Escape calls reject.
    QDialog::keyPressEvent(e);
}

void TfrmOnline::SignInClick() {
    const std::string email = FEmail->text().trimmed().toStdString();
    const std::string code = FCode->text().trimmed().toStdString();
    if (email.empty() || code.empty()) {
        SetStatus(QStringLiteral("Enter your e-mail address and the 6-digit code from the e-mail."));
        return;
    }
    SetStatus(QStringLiteral("Checking the code..."));
    MailboxResult r;
    {
        WaitCursor wait;
        r = box_.VerifySignIn(email, code);
    }
    SetStatus(Q(r.Message));
    if (r.Ok) {
        FCode->clear();
        UpdateSignInControls();
        // A successful sign-in fetches the game list at once.
        RefreshClick();
    }
}

void TfrmOnline::SignOutClick() {
    if (!AskYesNo(QStringLiteral("Sign this computer out of the turn mailbox?\n\n"
                                 "To sign in again you will need a new code, e-mailed to you."),
                  false))
        return;
    {
        WaitCursor wait;
        box_.SignOut();
    }
    // The list and the sign-in controls are redrawn to match the state after the sign-out call.
    FillGameList();
    UpdateSignInControls();
    FBtnSendCode->setText(QString::fromUtf8(kSendCode));
    SetStatus(QStringLiteral("Signed out."));
}

void TfrmOnline::RefreshClick() {
    SetStatus(QStringLiteral("Contacting the turn mailbox..."));
    {
        WaitCursor wait;
        const MailboxResult r = box_.RefreshGames();
        // The list is refilled even on failure, so it matches whatever OnlineGames holds after the
        // call.
        FillGameList();
        if (!r.Ok)
            SetStatus(Q(r.Message));
        else if (box_.OnlineGames.empty())
            SetStatus(QStringLiteral(
                "You are signed in, but you are not in any game yet. The moderator will add you."));
        else
            SetStatus(
                QStringLiteral("%1 game(s) found. Double-click a game to download and open its newest turn.")
                    .arg(box_.OnlineGames.size()));
    }
    UpdateSignInControls();  // a 401 has signed the computer out
}

void TfrmOnline::OpenClick() {
    const TOnlineGame* selected = SelectedGame();
    if (!selected || selected->Turn == 0) return;
    const TOnlineGame game = *selected;  // the list may be rebuilt below
    const QString heading = QStringLiteral("Downloading game %1, turn %2...").arg(game.Game).arg(game.Turn);
    SetStatus(heading);
    MailboxResult r;
    bool cancelled = false;
    // When PrepareDownload gives no job, it has put the failure in r and no transfer runs.
    if (const auto job = box_.PrepareDownload(game, r)) {
        r = Transfer(*job, heading);
        // Read after the transfer: a cancelled download is not followed by the offer of a local
        // copy.
        cancelled = job->Cancel;
    }
    // A refused name leaves the path empty: then there is no local copy to offer either.
    const QString path = Q(MailboxFilePath(g_.Dirs.TurnsFolder, game, 'A').Path);
    if (r.Ok) {
        FChosen = path;
        // accept ends ShowOnline's loop, which returns FChosen.
        accept();
        return;
    }
    // If the request itself signed the computer out, the list and the controls are redrawn.
    if (!box_.SignedIn()) {
        FillGameList();
        UpdateSignInControls();
    }
    // Offered only when the transfer was not cancelled, the path is known and a file is there.
    if (!cancelled && !path.isEmpty() && QFileInfo(path).isFile() &&
        AskYesNo(Q(r.Message) + QStringLiteral("\n\nOpen the copy already on this computer?"), true)) {
        FChosen = path;
        accept();
        return;
    }
    SetStatus(Q(r.Message));
}

MailboxResult TfrmOnline::Transfer(TMailboxTransfer& job, const QString& heading) {
    SetStatus(heading);
    // busy_ and job_ mark the transfer for reject, CancelClick and CloseOpenWindow until it ends.
    busy_ = true;
    job_ = &job;
    // The list and the actions are disabled, so no second transfer can start and the selection
    // stays put.
    for (QWidget* w : std::initializer_list<QWidget*>{FBtnRefresh, FBtnOpen, FBtnSend, FBtnSignOut, FList})
        w->setEnabled(false);
    FProgress->setRange(0, 0);  // busy until the size is known
    FProgress->show();
    FBtnCancel->setEnabled(true);
    FBtnCancel->show();
    // A large file is counted in on the status line, a few times a second.
    QElapsedTimer shown;
    shown.start();
    MailboxResult r = RunTransfer(box_, job, [&](qint64 got, qint64 total) {
        if (total > 0) {
            FProgress->setRange(0, 1000);
            FProgress->setValue(static_cast<int>(got * 1000 / total));
        }
        // 256 << 10 is 262144 bytes; with no total known, the bytes received so far are compared
        // instead.
        constexpr qint64 kLarge = 256 << 10;  // smaller files come too fast to count
        if ((total > 0 ? total : got) < kLarge) return;
        // At most one status update every 150 ms, except the last one (got reaching total), which
        // always shows.
        if (shown.elapsed() < 150 && got < total) return;
        shown.restart();
        SetStatus(heading + QStringLiteral(" ") + Q(DownloadProgressText(got, total)));
    });
    // The controls come back in parts: FList and Refresh directly, Sign out through
    // UpdateSignInControls, and Open and Send through UpdateGameButtons, which check the state.
    FProgress->hide();
    FBtnCancel->hide();
    FList->setEnabled(true);
    FBtnRefresh->setEnabled(true);
    UpdateSignInControls();
    UpdateGameButtons();
    busy_ = false;
    job_ = nullptr;
    // A close asked for during the transfer happens now, after the controls are restored.
    if (closeWhenDone_) QDialog::reject();
    return r;
}

void TfrmOnline::CancelClick() {
    // Outside a transfer there is nothing to cancel.
    if (!job_) return;
    job_->Cancel = true;
    // Disabled so that further clicks do nothing while the job winds down.
    FBtnCancel->setEnabled(false);
}

void TfrmOnline::reject() {
    // While busy, Escape, the title-bar close button and Close all cancel the transfer instead of
    // closing.
    if (busy_) {
        CancelClick();
        return;
    }
    QDialog::reject();
}

void TfrmOnline::SendClick() {
    const TOnlineGame* selected = SelectedGame();
    if (!selected) return;
    const TOnlineGame game = *selected;
    // BeforeSend can stop the send; without it, the orders go as they are.
    if (BeforeSend && !BeforeSend(game)) {
        SetStatus(QStringLiteral("The orders were not sent."));
        return;
    }
    const QString heading =
        QStringLiteral("Sending your orders for game %1, turn %2...").arg(game.Game).arg(game.Turn);
    SetStatus(heading);
    MailboxResult r;
    bool cancelled = false;
    if (const auto job = box_.PrepareSend(game, r)) {
        r = Transfer(*job, heading);
        cancelled = job->Cancel;
    }
    if (r.Ok) {
        // RefreshClick updates the orders column; the status it sets is replaced by the one below.
        RefreshClick();
        if (OnOrdersSent) OnOrdersSent();
        SetStatus(
            QStringLiteral("Orders for game %1, turn %2 sent. You can send them again until the turn closes.")
                .arg(game.Game)
                .arg(game.Turn));
        return;
    }
    if (!box_.SignedIn()) {
        FillGameList();
        UpdateSignInControls();
    }
    SetStatus(Q(r.Message));
    // The failure also shows in a warning box, unless the player cancelled the send.
    if (!cancelled) Warn(Q(r.Message));
}

}  // namespace ov
