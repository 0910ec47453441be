#include "windows/OVDebugForm.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include "game/DebugLog.h"

namespace ov {

namespace {
constexpr int kWidth = 350, kHeight = 600;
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
    btnHide = new QPushButton(QStringLiteral("Hide"), this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnLoad, btnSave, btnClear, btnTimeStamp, btnHide}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(memo);

    connect(btnClear, &QPushButton::clicked, this, [this] {
        memo->clear();
        if (log_) log_->Clear();
    });
    connect(btnTimeStamp, &QPushButton::clicked, this,
            [this] { AddLine(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))); });
    connect(btnHide, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Debug Log"), QString(),
                                                          QStringLiteral("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty()) SaveToFile(path);
    });
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load Debug Log"), QString(),
                                                          QStringLiteral("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty()) LoadFromFile(path);
    });
    PlaceAtTopRight();
}

TDebugBox::~TDebugBox() { Detach(); }

void TDebugBox::Attach(DebugLog& log) {
    Detach();
    log_ = &log;
    log.OnLine = [this](const std::string& line) { AddLine(QString::fromStdString(line)); };
}

void TDebugBox::Detach() {
    if (log_) log_->OnLine = nullptr;
    log_ = nullptr;
}

void TDebugBox::AddLine(const QString& text) { memo->appendPlainText(text); }

void TDebugBox::PlaceAtTopRight() {
    resize(kWidth, kHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.x() + area.width() - kWidth, area.y());
}

bool TDebugBox::SaveToFile(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(memo->toPlainText().toUtf8());
    f.write("\n");
    return f.commit();
}

bool TDebugBox::LoadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text) || f.size() > kLoadLimit) return false;
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);  // the line end SaveToFile adds
    memo->setPlainText(text);
    return true;
}

}  // namespace ov
