#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Builds stream bytes by hand, record by record, for fixtures that do not
// depend on our writer.
class StreamBytes {
  public:
    StreamBytes& u8(int v) {
        s_.push_back(static_cast<char>(v));
        return *this;
    }
    StreamBytes& i32(std::int32_t v) { return raw(&v, 4); }
    StreamBytes& i64(std::int64_t v) { return raw(&v, 8); }
    StreamBytes& f32(float v) { return raw(&v, 4); }
    StreamBytes& f64(double v) { return raw(&v, 8); }
    // LengthPrefixedString: 7-bit encoded length, then UTF-8.
    StreamBytes& str(std::string_view text) {
        auto n = static_cast<std::uint32_t>(text.size());
        while (n >= 0x80) {
            u8(static_cast<int>((n & 0x7f) | 0x80));
            n >>= 7;
        }
        u8(static_cast<int>(n));
        s_.append(text);
        return *this;
    }
    StreamBytes& bytes(std::string_view b) {
        s_.append(b);
        return *this;
    }
    // SerializationHeaderRecord: root id, header id -1, version 1.0.
    StreamBytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    StreamBytes& library(std::int32_t id, std::string_view name) {
        return u8(12).i32(id).str(name);
    }
    StreamBytes& end() { return u8(11); }
    const std::string& data() const { return s_; }

  private:
    StreamBytes& raw(const void* p, std::size_t n) {
        s_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string s_;
};

inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
