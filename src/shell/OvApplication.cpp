/*
 * Turns exceptions that escape event delivery into an error-log entry and an error box, then lets
 * the event loop go on. notify and HandleException both log through LogCurrentException first and
 * then show the result through ShowException.
 */
#include "shell/OvApplication.h"

#include <QMessageBox>
#include <QThread>

namespace ov {

OvApplication::OvApplication(int& argc, char** argv) : QApplication(argc, argv) {
    ErrorBox = [](const QString& title, const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), title, text);
    };
}

OvApplication::~OvApplication() = default;

void OvApplication::StartDiagnostics(const std::string& baseFolder, const TDiagnosticsOptions& options) {
    diagnostics_.reset();  // one sampler at a time: the old one ends first
    diagnostics_ = std::make_unique<TDiagnostics>(baseFolder, options);
}

bool OvApplication::notify(QObject* receiver, QEvent* event) {
    // Declared outside the try so the description outlives the catch block and reaches
    // ShowException.
    TExceptionInfo info;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        info = LogCurrentException(receiver);
    }
    // The box runs its own event loop, so it is shown after the catch block has ended.
    ShowException(info);
    return false;
}

void OvApplication::HandleException(const QObject* sender) {
    ShowException(LogCurrentException(sender));
}

TExceptionInfo OvApplication::LogCurrentException(const QObject* sender) noexcept {
    try {
        // A failure of the logger itself is swallowed; the exception is then only described, so
        // nothing escapes this noexcept method.
        if (diagnostics_) return diagnostics_->ErrorLogger().HandleException(SenderText(sender));
    } catch (...) {
    }
    return CurrentExceptionInfo();
}

void OvApplication::ShowException(const TExceptionInfo& info) {
    // Off the GUI thread, or with ErrorBox cleared, the exception is logged but not shown.
    if (!ErrorBox || QThread::currentThread() != thread()) return;
    QString text = QString::fromStdString(info.Message.empty() ? info.ClassName : info.Message);
    // "Disk full" becomes "Disk full."; an empty text stays empty, with no stop added.
    if (!text.isEmpty() && !text.endsWith(u'.')) text += u'.';
    ErrorBox(applicationDisplayName(), text);
}

std::string OvApplication::SenderText(const QObject* sender) {
    if (sender == nullptr) return NoSender;
    return ov::SenderText(sender->metaObject()->className(), sender->objectName().toStdString());
}

}  // namespace ov
