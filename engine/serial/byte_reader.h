#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/serial/format.h"

namespace eng::nrbf {

static_assert(std::endian::native == std::endian::little,
              "the stream is little-endian and is read by copying bytes");

// A span of the input: where a string or array's bytes start and how many.
struct Slice {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// Bounds-checked reading of little-endian values; every overrun is a FormatError.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::string_view bytes() const { return bytes_; }

    std::uint8_t u8() {
        need(1);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::int32_t i32() {
        need(4);
        std::int32_t v;
        std::memcpy(&v, bytes_.data() + pos_, 4);
        pos_ += 4;
        return v;
    }
    // A count that must not be negative.
    std::uint32_t count(const char* what) {
        std::int32_t v = i32();
        if (v < 0) fail(std::string("negative ") + what);
        return static_cast<std::uint32_t>(v);
    }
    // Skips n bytes, which must all be present.
    std::uint32_t skip(std::size_t n) {
        need(n);
        auto at = static_cast<std::uint32_t>(pos_);
        pos_ += n;
        return at;
    }
    // A LengthPrefixedString: a 7-bit encoded length of at most 2^31-1, then UTF-8.
    Slice lengthPrefixedString() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = u8();
            if (shift == 28 && b > 0x07) fail("string length out of range");
            length |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        return Slice{skip(length), length};
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw FormatError(why + " at byte " + std::to_string(pos_));
    }

  private:
    void need(std::size_t n) const {
        if (n > remaining()) fail("unexpected end of stream");
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace eng::nrbf
