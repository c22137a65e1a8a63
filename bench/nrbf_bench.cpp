// Reading and writing blueprint streams: a contraption of 1,000 parts and a
// sticker of 512 x 512 RGBA pixels, in bytes of stream per second.
#include <benchmark/benchmark.h>

#include "creations/blueprints/blueprint_file.h"
#include "engine/serial/document.h"

using namespace Quillmoor;

namespace {

Blueprint thousandParts() {
    const char* paths[] = {"Handhelds/Knife", "Handhelds/Pistol", "Explosives/Grenade",
                           "Vehicles/Wheel",  "Gadgets/Balloon",  "Construction/Screw"};
    Blueprint bp;
    for (int i = 0; i < 1000; ++i) {
        BlueprintPart p;
        p.PrefabPath = paths[i % 6];
        p.Position.SetV(i * 0.1f, i * 0.05f);
        p.Rotation = static_cast<float>(i % 360);
        p.Scale.SetV(1, 1);
        p.WireCode =
            i % 3 == 0 ? std::optional<std::string>("W" + std::to_string(i % 7)) : std::nullopt;
        p.R = p.G = p.B = p.Transparency = 1;
        if (i % 4 == 0) {
            p.IsWeld = true;
            p.WeldIds = IdList{i, i + 1};
        }
        p.TimeStamp = 638000000000000000 + i;
        bp.BlueprintParts.push_back(std::move(p));
    }
    BlueprintPart& stickman = bp.BlueprintParts[0];
    stickman.PrefabPath = "Stickman";
    stickman.BodyPartPositions = std::vector<SVector3>(12, SVector3{0.5f, 1});
    stickman.BodyPartEulerZs = std::vector<float>(12, 90);
    return bp;
}

Blueprint bigSticker() {
    Blueprint bp;
    BlueprintSticker s;
    s.Name = "Sticker";
    s.TextureData.resize(512 * 512 * 4);
    for (std::size_t i = 0; i < s.TextureData.size(); ++i)
        s.TextureData[i] = static_cast<std::uint8_t>(i * 13);
    s.TextureSize.SetV(512, 512);
    s.TextureFormat = "RGBA32";
    bp.BlueprintStickers = std::vector<BlueprintSticker>{s};
    return bp;
}

void read(benchmark::State& state, const Blueprint& bp) {
    std::string bytes = writeBlueprint(bp);
    for (auto _ : state) benchmark::DoNotOptimize(readBlueprint(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void parseOnly(benchmark::State& state, const Blueprint& bp) {
    std::string bytes = writeBlueprint(bp);
    for (auto _ : state) benchmark::DoNotOptimize(eng::nrbf::Document::parse(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void write(benchmark::State& state, const Blueprint& bp) {
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = writeBlueprint(bp);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

const Blueprint& parts() {
    static const Blueprint bp = thousandParts();
    return bp;
}
const Blueprint& sticker() {
    static const Blueprint bp = bigSticker();
    return bp;
}

void BM_ReadThousandParts(benchmark::State& s) {
    read(s, parts());
}
void BM_ParseThousandParts(benchmark::State& s) {
    parseOnly(s, parts());
}
void BM_WriteThousandParts(benchmark::State& s) {
    write(s, parts());
}
void BM_ReadSticker512(benchmark::State& s) {
    read(s, sticker());
}
void BM_WriteSticker512(benchmark::State& s) {
    write(s, sticker());
}

}  // namespace

BENCHMARK(BM_ReadThousandParts);
BENCHMARK(BM_ParseThousandParts);
BENCHMARK(BM_WriteThousandParts);
BENCHMARK(BM_ReadSticker512);
BENCHMARK(BM_WriteSticker512);
BENCHMARK_MAIN();
