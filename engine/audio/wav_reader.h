#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace eng {

// Decoded PCM: interleaved signed 16-bit frames.
struct PcmSound {
    int channels = 1;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// A file that is not a WAV we can play: the message says what is wrong.
struct WavError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads RIFF/WAVE with 8-bit or 16-bit integer PCM, mono or stereo. Any other
// content, or a truncated file, throws WavError; no byte sequence crashes it.
PcmSound readWav(std::span<const std::uint8_t> bytes);

}  // namespace eng
