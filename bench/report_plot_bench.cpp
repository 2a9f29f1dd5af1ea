// Drawing the quality report's stability plot of a record of a million samples, on screen and
// as the PDF draws it (four columns a point), and the whole first page into a PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <cstdlib>

#include "gui/report/report_pages.h"
#include "gui/report/report_plots.h"

namespace varden {
namespace {

constexpr uint32_t kSamples = 1'000'000;

// Built once by a static lambda. Point i has x = (i + 1) / 60 and a slow sine plus a fast ripple,
// rounded to two decimals: a deviation of 0.1234 becomes 12.34, rounds to 12 and gives 0.12.
const StabilityPart& MillionSamples() {
    static const StabilityPart part = [] {
        StabilityPart p;
        p.points.reserve(kSamples);
        for (uint32_t i = 0; i < kSamples; ++i) {
            const double deviation = 0.3 * std::sin(i * 1e-4) + 0.05 * std::sin(i * 0.37);
            p.points.push_back({(i + 1) / 60.0, std::round(deviation * 100.0) / 100.0});
        }
        return p;
    }();
    return part;
}

void BM_StabilityPlotOnScreen(benchmark::State& state) {
    const StabilityPart& part = MillionSamples();
    // Made once outside the loop and filled white each iteration, so every draw starts on a blank
    // image.
    QImage image(515, 230, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        // The painter is made inside the loop and ends with each iteration, so its finishing work
        // is timed too.
        QPainter painter(&image);
        DrawStabilityPlot(painter, QRectF(0, 0, 515, 230), part);
    }
}
BENCHMARK(BM_StabilityPlotOnScreen)->Unit(benchmark::kMillisecond);

void BM_StabilityPlotPdfColumns(benchmark::State& state) {
    const StabilityPart& part = MillionSamples();
    QImage image(515, 230, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // The only difference from the on-screen benchmark is the extra 4.0 argument.
        DrawStabilityPlot(painter, QRectF(0, 0, 515, 230), part, 4.0);
    }
}
BENCHMARK(BM_StabilityPlotPdfColumns)->Unit(benchmark::kMillisecond);

void BM_FirstPageAsPdf(benchmark::State& state) {
    QualityReport report;
    // The million-point part is copied into the report once, before timing. whole.samples is set
    // to match it.
    report.stability = MillionSamples();
    report.stability.whole.samples = kSamples;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        QPainter painter(&writer);
        DrawReportPage(painter, report, 0, 4.0);
        // Ending the painter finishes the PDF before the buffer's size is read.
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_FirstPageAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varden

int main(int argc, char** argv) {
    // Passing 0 keeps any platform already set in the environment. The offscreen platform lets
    // QApplication start without a display before any painting.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
