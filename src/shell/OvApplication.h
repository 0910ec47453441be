#pragma once
// OvApplication: the viewer's QApplication. Every exception that escapes an event handler
// (a slot, a paint, a timer, a queued call: all go through Qt's event dispatch) ends in
// notify(), which appends it to the error log with the event's receiver as sender, shows it
// to the player in the standard error box and carries on with the next event.
//
// main() creates it first and then, before any window, calls StartDiagnostics with the base
// folder; see src/diag/README.md for the logs.

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "diag/ErrorLogger.h"
#include "diag/OVErrorLog.h"

namespace ov {

class OvApplication : public QApplication {
    Q_OBJECT

  public:
    OvApplication(int& argc, char** argv);
    /// Stops the sampler before Qt goes.
    ~OvApplication() override;

    /// Starts the diagnostics on the calling (main) thread: the error log, the fatal-signal
    /// handler and the start-up sampler, with their logs in baseFolder. Call before any
    /// window exists. Calling it again replaces the earlier diagnostics.
    void StartDiagnostics(const std::string& baseFolder, const TDiagnosticsOptions& options = {});
    /// The diagnostics started by StartDiagnostics; null before.
    TDiagnostics* Diagnostics() const { return diagnostics_.get(); }

    /// Delivers the event; when an exception escapes, logs it, shows the error box and
    /// returns false (the event counts as not handled).
    bool notify(QObject* receiver, QEvent* event) override;

    /// Logs the exception that the calling thread is handling, with sender (null for none),
    /// and shows the error box. Call inside a catch block. Never raises.
    void HandleException(const QObject* sender);

    /// Logs the exception being handled (inside a catch block) and returns its description;
    /// without diagnostics it only describes it. Never raises.
    TExceptionInfo LogCurrentException(const QObject* sender) noexcept;

    /// Shows the exception to the player through ErrorBox: the application's display name
    /// as title, the message (the class name when there is none) ending in a full stop.
    /// Only on the GUI thread.
    void ShowException(const TExceptionInfo& info);

    /// The sender text of the log: class name and object name in double quotes ("(nil)"
    /// for none).
    static std::string SenderText(const QObject* sender);

    /// Presents an exception to the player; QMessageBox::critical over the active window
    /// unless replaced (tests record the calls instead).
    std::function<void(const QString& title, const QString& text)> ErrorBox;

  private:
    std::unique_ptr<TDiagnostics> diagnostics_;
};

}  // namespace ov
