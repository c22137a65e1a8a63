#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/util/random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}
void chunk(Bytes& b, const char* id, const Bytes& body) {
    tag(b, id);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}
Bytes fmtBody(unsigned code, unsigned channels, unsigned rate, unsigned bits) {
    Bytes f;
    put16(f, code);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * bits / 8);
    put16(f, channels * bits / 8);
    put16(f, bits);
    return f;
}
Bytes wav(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes b;
    tag(b, "RIFF");
    put32(b, 0);
    tag(b, "WAVE");
    for (auto& [id, body] : chunks) chunk(b, id, body);
    return b;
}

TEST(WavReader, DecodesSixteenBitMono) {
    Bytes data;
    for (int v : {0, 1000, -1000, 32767, -32768}) put16(data, static_cast<std::uint16_t>(v));
    auto pcm = eng::readWav(wav({{"fmt ", fmtBody(1, 1, 22050, 16)}, {"data", data}}));
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, 22050);
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));
}

TEST(WavReader, WidensEightBitStereoAndSkipsUnknownChunks) {
    Bytes odd = {1, 2, 3};  // odd size: padded to even in the file
    auto pcm = eng::readWav(
        wav({{"LIST", odd}, {"fmt ", fmtBody(1, 2, 11025, 8)}, {"data", Bytes{128, 255, 0, 128}}}));
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.frames(), 2u);
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 127 << 8, -32768, 0}));
}

TEST(WavReader, AcceptsExtensiblePcm) {
    Bytes f = fmtBody(0xFFFE, 1, 8000, 16);
    put16(f, 22);  // extension size
    put16(f, 16);  // valid bits
    put32(f, 4);   // channel mask
    put16(f, 1);   // sub-format: PCM
    f.resize(f.size() + 14, 0);
    auto pcm = eng::readWav(wav({{"fmt ", f}, {"data", Bytes{0x10, 0x00}}}));
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{16}));
}

TEST(WavReader, RejectsWhatItCannotPlay) {
    Bytes two = {0, 0};
    Bytes good = wav({{"fmt ", fmtBody(1, 1, 22050, 16)}, {"data", two}});
    Bytes notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);
    Bytes cut(good.begin(), good.begin() + 30);
    Bytes overrun = wav({{"fmt ", fmtBody(1, 1, 22050, 16)}, {"junk", Bytes(8, 0)}});
    overrun[overrun.size() - 12] = 0xFF;  // the junk chunk claims more than the file holds
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", notRiff},
        {"cut short", cut},
        {"no format", wav({{"data", two}})},
        {"no data", wav({{"fmt ", fmtBody(1, 1, 22050, 16)}})},
        {"float samples", wav({{"fmt ", fmtBody(3, 1, 22050, 32)}, {"data", Bytes(4, 0)}})},
        {"24-bit", wav({{"fmt ", fmtBody(1, 1, 22050, 24)}, {"data", Bytes(3, 0)}})},
        {"three channels", wav({{"fmt ", fmtBody(1, 3, 22050, 16)}, {"data", Bytes(6, 0)}})},
        {"zero rate", wav({{"fmt ", fmtBody(1, 1, 0, 16)}, {"data", two}})},
        {"empty data", wav({{"fmt ", fmtBody(1, 1, 22050, 16)}, {"data", {}}})},
        {"chunk past the end", overrun},
    };
    for (const Case& c : cases) EXPECT_THROW(eng::readWav(c.bytes), eng::WavError) << c.what;
}

TEST(WavReader, SurvivesCorruptedBytes) {
    Bytes data(200, 0x40);
    Bytes good = wav({{"fmt ", fmtBody(1, 2, 22050, 16)}, {"data", data}});
    eng::Random::seed(3);
    for (int round = 0; round < 2000; ++round) {
        Bytes b = good;
        int flips = eng::Random::range(1, 8);
        for (int i = 0; i < flips; ++i)
            b[eng::Random::range(0, static_cast<int>(b.size()))] =
                static_cast<std::uint8_t>(eng::Random::range(0, 256));
        b.resize(eng::Random::range(0, static_cast<int>(b.size()) + 1));
        try {
            auto pcm = eng::readWav(b);
            EXPECT_EQ(pcm.samples.size() % pcm.channels, 0u);
        } catch (const eng::WavError&) {
        }
    }
}

TEST(AudioClips, EveryShippedSoundLoads) {
    auto dir = eng::AudioClip::directory();
    int count = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        auto rel =
            std::filesystem::relative(entry.path(), dir).replace_extension().generic_string();
        const eng::AudioClip* clip = eng::AudioClip::load(rel);
        ASSERT_NE(clip, nullptr) << rel;
        EXPECT_EQ(clip->channels(), 1) << rel;
        EXPECT_LE(clip->frequency(), 22050) << rel;
        EXPECT_GT(clip->length(), 0.01f) << rel;
        EXPECT_LT(clip->length(), 40.0f) << rel;
        ++count;
    }
    EXPECT_GE(count, 18);
}

TEST(AudioClips, MissingOrOutsidePathsGiveNoClip) {
    EXPECT_EQ(eng::AudioClip::load("No/Such Sound"), nullptr);
    EXPECT_EQ(eng::AudioClip::load("../templates/Scenes/Main"), nullptr);
    EXPECT_EQ(eng::AudioClip::load("/etc/passwd"), nullptr);
    const eng::AudioClip* a = eng::AudioClip::load("UI/Click");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, eng::AudioClip::load("UI/Click"));
    EXPECT_EQ(a->name(), "Click");
}

}  // namespace
