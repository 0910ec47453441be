// slider_demo: a window with a horizontal and a vertical slider in every thumb style, ticks on,
// each with its value beside it.
//
//   slider_demo                      shows the window
//   slider_demo --screenshot F.png   saves a picture of the window to F.png and exits
//                                    (also under QT_QPA_PLATFORM=offscreen)

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "controls/SlideBar.h"

namespace {

using ov::TSlideBar;
using ov::TThumbStyle;

// Six labels for the last horizontal slider, whose range is set to 0..5 below to match them.
const char* const kHours[] = {"Dawn", "Morning", "Noon", "Afternoon", "Evening", "Night"};

// A slider of the given style whose value, or label when it has labels, shows in `value`.
TSlideBar* MakeSlider(TThumbStyle style, int index, QLabel* value, QWidget* parent) {
    auto* bar = new TSlideBar(parent);
    bar->SetThumbStyle(style);
    // The style alternates between 0 and 1, and the thickness cycles through 1, 2, 3 with the
    // index.
    bar->SetStyle(index % 2);
    bar->SetThickness(1 + index % 3);
    // The connection uses value as its context, so it is dropped when value is destroyed. Without
    // labels the label shows the number, otherwise it shows the current label.
    QObject::connect(bar, &TSlideBar::OnChange, value, [bar, value](int position) {
        value->setText(bar->Labels().isEmpty() ? QString::number(position) : bar->CurrentLabel());
    });
    return bar;
}

QWidget* HorizontalPage(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Horizontal"), parent);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    for (int i = 0; i < ov::kThumbStyleCount; ++i) {
        const auto style = static_cast<TThumbStyle>(i);
        auto* name = new QLabel(QString::fromLatin1(ov::ThumbPictures::Name(style)), box);
        auto* value = new QLabel(box);
        value->setMinimumWidth(70);
        auto* bar = MakeSlider(style, i, value, box);
        bar->setFixedSize(260, 19);
        if (i == ov::kThumbStyleCount - 1) {
            bar->SetMin(0);
            bar->SetMax(5);
            QStringList labels;
            for (const char* h : kHours) labels << QString::fromLatin1(h);
            bar->SetLabels(labels);
        }
        // Spreads the starting positions as (i*3) modulo the number of values. For example, the
        // labelled slider (0..5, i = 9) gets 27 % 6 = 3.
        bar->SetPosition(bar->Min() + (i * 3) % (bar->Max() - bar->Min() + 1));
        grid->addWidget(name, i, 0);
        grid->addWidget(bar, i, 1);
        grid->addWidget(value, i, 2);
    }
    return box;
}

QWidget* VerticalPage(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Vertical"), parent);
    auto* row = new QHBoxLayout(box);
    row->setSpacing(10);
    for (int i = 0; i < ov::kThumbStyleCount; ++i) {
        const auto style = static_cast<TThumbStyle>(i);
        auto* column = new QVBoxLayout;
        auto* value = new QLabel(box);
        value->setAlignment(Qt::AlignCenter);
        auto* bar = MakeSlider(style, i, value, box);
        bar->setFixedSize(21, 200);
        // Gives the values 1 to 10, a different one for each of the ten columns (1, 8, 5, 2, 9, 6,
        // 3, 10, 7, 4), because 7 shares no factor with 10.
        bar->SetPosition(1 + (i * 7) % 10);
        auto* name = new QLabel(QString::fromLatin1(ov::ThumbPictures::Name(style)), box);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(value);
        column->addWidget(bar, 0, Qt::AlignHCenter);
        column->addWidget(name);
        row->addLayout(column);
    }
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString screenshot;
    const QStringList args = QApplication::arguments();
    // Any argument other than a single --screenshot followed by a file name is a usage error with
    // exit code 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
            screenshot = args[++i];
        } else {
            std::fprintf(stderr, "usage: slider_demo [--screenshot FILE.png]\n");
            return 2;
        }
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sliders"));
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(HorizontalPage(&window));
    layout->addWidget(VerticalPage(&window));
    window.show();

    // Without --screenshot the window runs until the user closes it.
    if (screenshot.isEmpty()) return QApplication::exec();

    int rc = 0;
    // The grab waits 200 ms after show, giving the event loop time to lay out and paint the
    // window. rc is captured by reference because the lambda sets it.
    QTimer::singleShot(200, &window, [&] {
        // QPixmap::save picks the image format from the file name's suffix.
        if (!window.grab().save(screenshot)) {
            std::fprintf(stderr, "slider_demo: cannot write %s\n", qPrintable(screenshot));
            rc = 1;
        }
        QApplication::quit();
    });
    QApplication::exec();
    return rc;
}
