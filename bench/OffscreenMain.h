#pragma once
// main() of the benchmarks that need widgets: a QApplication on the offscreen platform (unless
// QT_QPA_PLATFORM names another), then the registered benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

inline int OffscreenBenchMain(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
