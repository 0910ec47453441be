/*
 * Builds the splash window and fades it in. The window is an 800 x 600 picture with a version
 * label near its lower right. The fade steps the window's opacity while a local event loop keeps
 * the window painting. The constructor leaves it fully transparent, so nothing is seen until
 * FadeIn runs.
 */
#include "shell/OVSplash.h"

#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "game/Vocabulary.h"

namespace ov {

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Waits ms milliseconds while the event loop runs (the splash keeps painting).
void Wait(int ms) {
    // This is a nested event loop rather than a sleep, so timers, paints and input are handled
    // during the wait, and other handlers may run in the middle of FadeIn.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(kWidth, kHeight);
    lblPicture = new QLabel(this);
    lblPicture->setGeometry(0, 0, kWidth, kHeight);
    lblPicture->setPixmap(QPixmap(QStringLiteral(":/splash.jpg")).scaled(kWidth, kHeight));
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // The label is 200 x 24, with its right edge 20 px in from the window's and its bottom 16 px
    // up.
    lblVersion->setGeometry(kWidth - 220, kHeight - 40, 200, 24);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 14px;"));
    setWindowOpacity(0.0);
}

void TfrmSplash::FadeIn() {
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    opacity_ = 0;
    setWindowOpacity(0.0);
    show();
    while (opacity_ < 255) {
        repaint();
        // From 0 the steps run 8, 16, ..., 240, then jump to 255, since 248 counts as opaque: 31
        // steps of about 25 ms.
        opacity_ = opacity_ + 8 >= 248 ? 255 : opacity_ + 8;
        setWindowOpacity(opacity_ / 255.0);
        Wait(25);
    }
    lblVersion->setText(QStringLiteral("v") + QString::fromStdString(VersionText()));
    repaint();
    Wait(500);
}

}  // namespace ov
