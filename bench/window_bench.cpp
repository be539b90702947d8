// What a slider change costs end to end, without and with the measurement panel open, and
// with a run pinned for comparison, and what the chart's repaint costs, at the shortest and
// the longest sweep.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "programs/windows.h"
#include "window/chart.h"
#include "window/tform1.h"

namespace {

std::unique_ptr<TForm1> FormAt(const ProgramEntry& program, int halfPeriods)
{
    auto form = OpenProgram(program.name);
    while (form->run().halfPeriods() < halfPeriods)
        form->findChild<QToolButton*>("GrowButton")->click();
    while (form->run().halfPeriods() > halfPeriods)
        form->findChild<QToolButton*>("ShrinkButton")->click();
    return form;
}

QImage ImageFor(const QWidget& w)
{
    const qreal ratio = w.devicePixelRatioF();
    QImage image(w.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

// With the panel open, the change measures the setting too, and the panel is repainted.
// With a run pinned, the chart draws it under the live one.
void Change(benchmark::State& state, const ProgramEntry& program, int halfPeriods, bool withPanel, bool pinned)
{
    const auto form = FormAt(program, halfPeriods);
    if (pinned) {
        form->findChild<QSlider*>("R2track")->setValue(150);  // the two runs apart
        form->PinRun();
    }
    std::vector<QWidget*> windows{form.get()};
    if (withPanel) {
        form->MeasurementsToggle(true);
        windows.push_back(form->findChild<QWidget*>("MeasurePanel"));
    }
    QSlider* load = form->findChild<QSlider*>("R2track");
    std::vector<QImage> images;
    for (const QWidget* w : windows)
        images.push_back(ImageFor(*w));
    int step = 0;
    for (auto _ : state) {
        load->setValue(300 + (++step & 1));  // the handler runs the whole run
        for (std::size_t i = 0; i < windows.size(); ++i) {
            windows[i]->render(&images[i]);
            benchmark::DoNotOptimize(images[i].constBits());
        }
    }
}

void Paint(benchmark::State& state, const ProgramEntry& program, int halfPeriods)
{
    const auto form = FormAt(program, halfPeriods);
    Chart* chart = form->findChild<Chart*>("Chart1");
    QImage image = ImageFor(*chart);
    for (auto _ : state) {
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    PreferOffscreen();
    QApplication app(argc, argv);
    SetUpApplication();
    for (const ProgramEntry& program : Programs) {
        for (const int halfPeriods : {1, 20}) {
            const std::string suffix = std::string(program.name) + "/" + std::to_string(halfPeriods);
            benchmark::RegisterBenchmark(("Change/" + suffix).c_str(), Change, program, halfPeriods, false, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("ChangeWithPanel/" + suffix).c_str(), Change, program, halfPeriods, true, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("ChangePinned/" + suffix).c_str(), Change, program, halfPeriods, false, true)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Paint/" + suffix).c_str(), Paint, program, halfPeriods)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
