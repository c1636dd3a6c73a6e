// Decoding the largest picture of the skin (by file size) with the layer's decoder, against
// Qt's own PNG reader loading the same bytes. The decoder also premultiplies; the second
// baseline adds that step to Qt's load.

#include <benchmark/benchmark.h>

#include <QImage>

#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"

namespace {

ui::ResourceData Largest() {
    ui::ResourceData largest;
    for (const Art::Picture& picture : Art::PICTURES) {
        const ui::ResourceData data = ui::FindResourceData(picture.kind, picture.id);
        if (data.size > largest.size) largest = data;
    }
    return largest;
}

void DecodePng(benchmark::State& state) {
    const ui::ResourceData png = Largest();
    for (auto _ : state) {
        QImage image = ui::DecodePng(png.data, png.size);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bytes"] = static_cast<double>(png.size);
}

void QImageLoadFromData(benchmark::State& state) {
    const ui::ResourceData png = Largest();
    for (auto _ : state) {
        QImage image;
        image.loadFromData(png.data, static_cast<int>(png.size), "PNG");
        benchmark::DoNotOptimize(image.constBits());
    }
}

void QImageLoadFromDataPremultiplied(benchmark::State& state) {
    const ui::ResourceData png = Largest();
    for (auto _ : state) {
        QImage image;
        image.loadFromData(png.data, static_cast<int>(png.size), "PNG");
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(DecodePng)->Unit(benchmark::kMicrosecond);
BENCHMARK(QImageLoadFromData)->Unit(benchmark::kMicrosecond);
BENCHMARK(QImageLoadFromDataPremultiplied)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
