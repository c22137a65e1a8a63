#include "engine/audio/wav_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - pos_; }
    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    std::string_view tag() {
        need(4);
        std::string_view t(reinterpret_cast<const char*>(bytes_.data() + pos_), 4);
        pos_ += 4;
        return t;
    }
    std::uint16_t u16() {
        need(2);
        std::uint16_t v = bytes_[pos_] | (bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::uint32_t u32() {
        std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        need(n);
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

  private:
    void need(std::size_t n) const {
        if (left() < n) throw WavError("the file is cut short");
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
};

Format readFormat(std::span<const std::uint8_t> chunk) {
    ByteReader r(chunk);
    std::uint16_t code = r.u16();
    Format f;
    f.channels = r.u16();
    f.sampleRate = r.u32();
    r.u32();  // byte rate
    r.u16();  // block align
    f.bitsPerSample = r.u16();
    if (code == kFormatExtensible) {
        if (r.left() < 2 + 22) throw WavError("the extensible format block is cut short");
        r.take(2 + 6);   // extension size, valid bits, channel mask
        code = r.u16();  // first two bytes of the sub-format GUID carry the format code
    }
    if (code != kFormatPcm) throw WavError("only integer PCM is supported");
    if (f.channels != 1 && f.channels != 2) throw WavError("only mono and stereo are supported");
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        throw WavError("only 8-bit and 16-bit samples are supported");
    if (f.sampleRate < 1000 || f.sampleRate > 192000) throw WavError("implausible sample rate");
    return f;
}

std::vector<std::int16_t> decode(const Format& f, std::span<const std::uint8_t> data) {
    std::size_t frameBytes = f.channels * (f.bitsPerSample / 8);
    std::size_t frames = data.size() / frameBytes;  // a trailing partial frame is dropped
    std::vector<std::int16_t> out(frames * f.channels);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (f.bitsPerSample == 8)
            out[i] = static_cast<std::int16_t>((data[i] - 128) << 8);
        else
            out[i] = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return out;
}

}  // namespace

PcmSound readWav(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    if (r.left() < 12 || r.tag() != "RIFF") throw WavError("not a RIFF file");
    r.u32();  // RIFF size: often wrong in the wild, so the real length rules
    if (r.tag() != "WAVE") throw WavError("not a WAVE file");

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    while (r.left() >= 8) {
        std::string_view id = r.tag();
        std::uint32_t size = r.u32();
        if (size > r.left()) {
            if (id != "data") throw WavError("a chunk runs past the end of the file");
            size = static_cast<std::uint32_t>(r.left());  // tolerate a truncated final data chunk
        }
        auto body = r.take(size);
        if (size % 2 && r.left() > 0) r.take(1);  // chunks are padded to even sizes
        if (id == "fmt ") {
            if (size < 16) throw WavError("the format chunk is too short");
            format = readFormat(body);
        } else if (id == "data") {
            data = body;
            haveData = true;
        }
    }
    if (!format) throw WavError("no format chunk");
    if (!haveData) throw WavError("no data chunk");

    PcmSound pcm;
    pcm.channels = format->channels;
    pcm.sampleRate = static_cast<int>(format->sampleRate);
    pcm.samples = decode(*format, data);
    if (pcm.samples.empty()) throw WavError("no samples");
    return pcm;
}

}  // namespace eng
