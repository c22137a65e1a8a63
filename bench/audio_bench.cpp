// Cost of a frame with many short sounds being made, mixed on the silent
// device and reclaimed, as a busy scene of impacts does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"

namespace {

const eng::AudioClip* knock() {
    static const eng::AudioClip* clip = [] {
        eng::PcmSound pcm;
        pcm.sampleRate = 22050;
        pcm.samples.resize(4410);  // 0.2 s
        for (std::size_t i = 0; i < pcm.samples.size(); ++i)
            pcm.samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.1 * i));
        return eng::AudioClip::create("Bench/Knock", std::move(pcm));
    }();
    return clip;
}

void SoundsPerFrame(benchmark::State& state) {
    eng::AudioDevice::openSilent();
    eng::Scene scene;
    nlohmann::json node = {
        {"name", "Audio"},
        {"components", {{{"type", "Audio"}, {"fields", {{"_soundsMixer", "Sounds"}}}}}}};
    scene.activateTree(*eng::Templates::build(scene, node, "bench"));
    Quillmoor::Audio* audio = Quillmoor::Audio::Instance;
    const int perFrame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i)
            audio->MakeSound(knock(), {static_cast<float>(i), 0}, nullptr, 0.5f,
                             Quillmoor::AudioSourcePriority::Collision);
        scene.frame(1.0f / 60);
    }
    state.counters["live"] = static_cast<double>(audio->LiveSoundCount());
    scene.clear();
    eng::AudioDevice::close();
}
BENCHMARK(SoundsPerFrame)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
