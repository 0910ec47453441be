/*
 * Shows the lines of a DebugLog in a read-only, unwrapped text view in a floating tool window that
 * stays on top. Attach sets the log's OnLine callback so each new line is appended; Detach, also
 * run by the destructor, clears it so the log never calls into a destroyed window. The buttons
 * load a saved log into the view, save the view's text, clear both the view and the attached log,
 * append a time stamp, and hide the window. Saving adds a final line end and loading removes one,
 * so a saved log loads back unchanged.
 */
#include "windows/OVDebugForm.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "game/DebugLog.h"
#include "windows/TableExport.h"

namespace ov {

namespace {
// Preferred size of the window before PlaceAtTopRight fits it to the screen.
constexpr int kWidth = 350, kHeight = 600;
constexpr int kFrame = 8, kTitle = 32;           // at least what a window manager adds around a window
constexpr qint64 kLoadLimit = 16 * 1024 * 1024;  // a log file larger than this is not a log of ours
}  // namespace

TDebugBox::TDebugBox(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DebugBox"));
    setWindowTitle(QStringLiteral("Debug Log"));
    memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnLoad = new QPushButton(QStringLiteral("Load"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnTimeStamp = new QPushButton(QStringLiteral("Time"), this);
    btnHide = new QPushButton(QStringLiteral("Close"), this);
    btnHide->setToolTip(QStringLiteral("Close the debug log (Esc); the log goes on while Debug Mode is on"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnLoad, btnSave, btnClear, btnTimeStamp, btnHide}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(memo);

    // Clears the attached log as well as the view, when a log is attached.
    connect(btnClear, &QPushButton::clicked, this, [this] {
        memo->clear();
        if (log_) log_->Clear();
    });
    connect(btnTimeStamp, &QPushButton::clicked, this, [this] {
        AddLine(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    });
    connect(btnHide, &QPushButton::clicked, this, &QWidget::hide);
    // Public hook for the save file dialog; the save button uses whatever is set here.
    ChooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Debug Log"), QString(),
                                            QStringLiteral("Text files (*.txt);;All files (*)"));
    };
    connect(btnSave, &QPushButton::clicked, this, [this] {
        const QString path = ChooseSaveFile ? ChooseSaveFile() : QString();
        if (!path.isEmpty() && SaveToFile(path) && OnSaved)
            OnSaved(SavedToText(QStringLiteral("Debug log"), path));
    });
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("Load Debug Log"), QString(),
                                         QStringLiteral("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty()) LoadFromFile(path);
    });
    PlaceAtTopRight();
}

TDebugBox::~TDebugBox() {
    Detach();
}

// Detach comes first so a previously attached log stops calling this window; only one log is shown
// at a time, and any other OnLine handler the log had is replaced.
void TDebugBox::Attach(DebugLog& log) {
    Detach();
    log_ = &log;
    log.OnLine = [this](const std::string& line) { AddLine(QString::fromStdString(line)); };
}

void TDebugBox::Detach() {
    if (log_) log_->OnLine = nullptr;
    log_ = nullptr;
}

// Esc hides the window rather than closing it, so it can be shown again with its text.
void TDebugBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TDebugBox::AddLine(const QString& text) {
    memo->appendPlainText(text);
}

// Example: with an available area of 1920 by 1040 at (0, 0), the size stays 350 by 600 (at most
// 1040 − 32 − 16 = 992 high) and the window moves to x = 1920 − 350 − 16 = 1554, y = 0.
void TDebugBox::PlaceAtTopRight() {
    resize(kWidth, kHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The whole window on the screen, with room for the frame and title bar the window manager
    // adds (not known before the window is shown).
    const QRect area = screen->availableGeometry();
    resize(std::min(kWidth, area.width() - 2 * kFrame),
           std::min(kHeight, area.height() - kTitle - 2 * kFrame));
    move(area.x() + area.width() - width() - 2 * kFrame, area.y());
}

// QSaveFile replaces the target only when commit succeeds, so a failed save leaves any existing
// file as it was.
bool TDebugBox::SaveToFile(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(memo->toPlainText().toUtf8());
    f.write("\n");
    return f.commit();
}

// Returns false when the file cannot be read or exceeds kLoadLimit; only the view is replaced, not
// the attached log.
bool TDebugBox::LoadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text) || f.size() > kLoadLimit) return false;
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);  // the line end SaveToFile adds
    memo->setPlainText(text);
    return true;
}

}  // namespace ov
