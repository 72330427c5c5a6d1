// Image-collision throughput for one busy frame: 300 ship-sized frames written at random places and turns, then
// 300 ship-sized queries against them. Reports writes and queries per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/collision.h"
#include "platform/random.h"

namespace {

constexpr int kShips = 300;
constexpr int kShipSize = 64;

// A round ship-like shape: opaque inside a circle, transparent in the corners; handle at the centre.
platform::ImagePtr shipFrame() {
    platform::ImagePtr image = platform::createImage(kShipSize, kShipSize, 1, 0);
    const double r = kShipSize / 2.0;
    for (int y = 0; y < kShipSize; ++y)
        for (int x = 0; x < kShipSize; ++x)
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) < r)
                image->framePixels(0).writePixel(x, y, platform::makePixel(255, 255, 255));
    image->midHandle();
    return image;
}

// Places spread over a 1920x1080 screen, so that some ships overlap as in a battle.
std::vector<platform::CollisionTransform> places(int32_t seed) {
    platform::seedRandom(seed);
    std::vector<platform::CollisionTransform> out;
    for (int i = 0; i < kShips; ++i)
        out.push_back({static_cast<float>(platform::Rnd(0, 1920)), static_cast<float>(platform::Rnd(0, 1080)),
                       static_cast<float>(platform::Rnd(0, 360)), 1.0f, 1.0f});
    return out;
}

void BM_WriteShips(benchmark::State& state) {
    const auto frame = shipFrame();
    const auto at = places(1);
    std::vector<platform::CollisionIdentity> ids;
    for (int i = 0; i < kShips; ++i) ids.push_back(std::make_shared<int>(i));
    platform::CollisionLayers layers;
    for (auto _ : state) {
        layers.clear();
        for (int i = 0; i < kShips; ++i) layers.write(frame, 0, at[i], 1, ids[i]);
        benchmark::DoNotOptimize(layers.writtenCount());
    }
    state.SetItemsProcessed(state.iterations() * kShips);
    state.SetLabel("items = writes");
}
BENCHMARK(BM_WriteShips);

void BM_QueryShips(benchmark::State& state) {
    const auto frame = shipFrame();
    const auto written = places(1);
    const auto queried = places(2);
    platform::CollisionLayers layers;
    for (int i = 0; i < kShips; ++i) layers.write(frame, 0, written[i], 1, std::make_shared<int>(i));
    size_t hits = 0;
    for (auto _ : state) {
        for (const auto& at : queried) hits += layers.query(frame, 0, at, 1).size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kShips);
    state.SetLabel("items = queries");
}
BENCHMARK(BM_QueryShips);

}  // namespace

BENCHMARK_MAIN();
