#pragma once
// TfrmOnline: the modal turn-mailbox window. The player signs in with an e-mail address and a
// mailed code, sees his or her games, downloads and opens the newest turn of one, and sends
// orders. Every control is built in code. The window is a thin state machine over TMailbox:
// sign-in and the game list run on this thread behind the wait cursor, with the status line
// painted first; downloads and uploads run on another thread with a progress bar and a Cancel
// button while every window stays responsive.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

namespace ov {

class GameState;
class TMailbox;
class TMailboxTransfer;
struct MailboxResult;
struct TOnlineGame;

/// Runs job on another thread and returns once it ended, the caller's event loop turning
/// meanwhile (windows repaint and take input; timers run). progress is told, on the caller's
/// thread, how many bytes of the file on its way have come and its size (0: not announced).
/// The outcome is then applied with box.Finish. A cancel is asked through the job's Cancel.
MailboxResult RunTransfer(TMailbox& box, TMailboxTransfer& job,
                          const std::function<void(qint64, qint64)>& progress);

/// RunTransfer under a small modal progress window with a Cancel button, over parent (for the
/// sends the main window makes).
MailboxResult RunTransferWithProgress(TMailbox& box, TMailboxTransfer& job, const QString& heading,
                                      QWidget* parent);

class TfrmOnline : public QDialog {
    Q_OBJECT

  public:
    /// box and g outlive the window. atStartup: opened because no turn was loaded at start (the
    /// close button then reads "Quit").
    TfrmOnline(TMailbox& box, GameState& g, bool atStartup, QWidget* parent = nullptr);

    /// Shows the window and waits until it closes; the path of the report to open when it
    /// closed with OK, else empty. The map and the other windows stay usable meanwhile, so a
    /// download or upload runs beside them. While one online window is open, a second call
    /// raises it and returns empty. beforeSend, when given, is asked before orders are sent;
    /// false sends nothing. sent (may be empty) becomes OnOrdersSent.
    static QString ShowOnline(TMailbox& box, GameState& g, bool atStartup, QWidget* parent = nullptr,
                              std::function<bool(const TOnlineGame&)> beforeSend = {},
                              std::function<void()> sent = {});

    /// The online window ShowOnline shows; null when none is open.
    static TfrmOnline* OpenWindow();
    /// Closes the open online window, if any: a running transfer is cancelled first and the
    /// window closes when it has ended.
    static void CloseOpenWindow();

    /// Called after orders were sent and the game list read again (the map's online status
    /// follows at once).
    std::function<void()> OnOrdersSent;

    /// The report to open after the window closed with OK.
    const QString& Chosen() const { return FChosen; }

    /// Asks a Yes/No question (warning: a warning box, else a confirmation); true for Yes.
    /// Replaceable so that the window can be driven without a person at the screen.
    std::function<bool(const QString& text, bool warning)> AskYesNo;
    /// Shows a warning with an OK button. Replaceable like AskYesNo.
    std::function<void(const QString& text)> Warn;
    /// Asked before the orders of a game are sent (the main window's order check); false
    /// sends nothing.
    std::function<bool(const TOnlineGame& game)> BeforeSend;

    QLineEdit* FEmail;
    QLineEdit* FCode;
    QPushButton* FBtnSendCode;
    QPushButton* FBtnSignIn;
    QPushButton* FBtnSignOut;
    QLabel* FWho;
    QTreeWidget* FList;
    QLabel* FStatus;
    QPushButton* FBtnRefresh;
    QPushButton* FBtnOpen;
    QPushButton* FBtnSend;
    QPushButton* FBtnClose;
    /// Shown while a download or upload runs: how much has come, and the button that ends it.
    QProgressBar* FProgress;
    QPushButton* FBtnCancel;

    /// The game list again from what is known (no request): the orders column follows the
    /// orders given while the window is open. Nothing while a transfer runs.
    void RefreshOrderState();

    /// A download or upload is running.
    bool Busy() const { return busy_; }

    void SendCodeClick();
    void SignInClick();
    void SignOutClick();
    void RefreshClick();
    void OpenClick();
    void SendClick();
    /// Ends the running download or upload.
    void CancelClick();
    /// While a transfer runs, Esc and the title bar's close cancel it instead of closing.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    /// Return in the e-mail field asks for a code, in the code field signs in (never the
    /// default button).
    void keyPressEvent(QKeyEvent* e) override;

  private:
    /// CloseOpenWindow asked for the window to close while a transfer ran.
    bool closeWhenDone_ = false;
    void CreateOnline(bool atStartup);
    void UpdateSignInControls();
    void SetStatus(const QString& text);
    void FillGameList();
    void UpdateGameButtons();
    /// The game of the selected row; null when none is selected.
    const TOnlineGame* SelectedGame() const;
    /// Runs job with the progress bar and Cancel shown and the other buttons disabled; heading
    /// is the status line meanwhile (a large file's progress is added to it).
    MailboxResult Transfer(TMailboxTransfer& job, const QString& heading);

    TMailbox& box_;
    GameState& g_;
    QString FChosen;
    bool shown_ = false;
    bool busy_ = false;
    TMailboxTransfer* job_ = nullptr;
};

}  // namespace ov
