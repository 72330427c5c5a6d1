// The per-frame particle pass of a busy fight: every frame 60 burning ships trail flames, bullet hits throw
// sparks, ships blow up in large glowing explosions and now and then a split gate opens; the pass then updates
// and draws the few thousand live particles on the recording screen (or, for the update alone, with no screen).
#include <benchmark/benchmark.h>

#include "game/base/resources.h"
#include "game/ships/particle_pass.h"
#include "game/universe/particles.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/recording_backend.h"

namespace {

using namespace game;

void setUpImages() {
    universe = std::make_shared<Tuniverse>();
    for (auto& image : blobImages) image = platform::createImage(64, 64);
    smokeImage = platform::createImage(256, 256);
    warpImage = platform::createImage(32, 32, 64);
    for (std::size_t i = 1; i <= 7; ++i) universe->sunFlares[i] = platform::createImage(128, 128);
    for (std::size_t i = 1; i <= 9; ++i) universe->dust[i] = platform::createImage(256, 256);
}

// What a frame of the fight adds.
void spawnFrame(int frame) {
    for (int ship = 0; ship < 60; ++ship)
        TParticle_Flame::Create(static_cast<float>(ship * 40 - 1200), static_cast<float>((ship % 8) * 60 - 240), 1);
    for (int hit = 0; hit < 4; ++hit) createSparkSpray(hit * 100 - 200, 50, 30.0f * hit, 0.2f, 180, 11);
    if (frame % 8 == 0) bigglow_explosion::Create(static_cast<float>(frame % 600 - 300), 0, 0);
    if (frame % 300 == 0)
        for (int i = 0; i <= 360; i += 3) warpBuildUpParticle::createwarpBuildUpParticleStart(0, 0, 0, 0);
}

void runFight(benchmark::State& state, bool draw) {
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    if (draw) platform::openGraphics(1024, 768);
    setUpImages();
    platform::seedRandom(1);
    particleList.clear();
    int frame = 0;
    for (; frame < 600; ++frame) {  // into the steady state
        spawnFrame(frame);
        updateAllParticles();
        if (draw) platform::recordingBackend()->clearCalls();
    }
    std::size_t live = 0;
    for (auto _ : state) {
        spawnFrame(frame++);
        updateAllParticles();
        live += particleList.size();
        if (draw) {
            state.PauseTiming();
            platform::recordingBackend()->clearCalls();
            state.ResumeTiming();
        }
    }
    state.counters["particles"] = benchmark::Counter(static_cast<double>(live) / static_cast<double>(state.iterations()));
    particleList.clear();
    universe.reset();
    if (draw) platform::closeGraphics();
}

void BM_ParticlePassUpdateAndDraw(benchmark::State& state) { runFight(state, true); }
void BM_ParticlePassUpdateOnly(benchmark::State& state) { runFight(state, false); }

BENCHMARK(BM_ParticlePassUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlePassUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
