#pragma once
// main() of the benchmarks that need widgets: the program set up for turns as the viewer sets
// itself up, a QApplication on the offscreen platform (unless QT_QPA_PLATFORM names another),
// then the registered benchmarks.
#include <QApplication>

#include "BenchMain.h"

inline int OffscreenBenchMain(int argc, char** argv) {
    ov::KeepMemoryBetweenTurns();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
