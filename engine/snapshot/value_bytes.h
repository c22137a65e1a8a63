#pragma once
// The values of a binary snapshot: each value starts with a tag saying what it
// is, so a value can be skipped or turned into JSON without knowing its field.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/component_type.h"
#include "engine/snapshot/object_numbering.h"
#include "engine/snapshot/snapshot_error.h"

namespace eng {

enum class ValueTag : std::uint8_t {
    Null,
    False,
    True,
    Int,     // zigzag varint
    UInt,    // varint
    Float,   // 4 bytes
    Double,  // 8 bytes
    Text,    // varint length, bytes
    Floats,  // varint count, 4 bytes each: a JSON list of numbers
    List,    // varint count, values
    Map,     // varint count, (varint length, key bytes, value) each
    Ref,     // varint root + 1 (0: the root being written), varint object, varint component + 1
    Enum,    // varint name list, varint value: the value's name in JSON
};

// Numbers a list of enum names for the life of the process; never reset, as
// bytes taken and the codecs' own statics keep the numbers.
std::uint32_t internNames(std::span<const char* const> names);
std::span<const char* const> internedNames(std::uint32_t id);

// Writes the values of one root's bytes.
class ValueWriter {
  public:
    ValueWriter(const ObjectNumbering* numbering, std::uint32_t root, std::size_t expected = 4096);

    std::string_view bytes() const { return {buffer_.get(), used_}; }

    void byte(std::uint8_t b) {
        room(1);
        buffer_[used_++] = static_cast<char>(b);
    }
    void varint(std::uint64_t v) {
        room(10);
        while (v >= 0x80) {
            buffer_[used_++] = static_cast<char>(v | 0x80);
            v >>= 7;
        }
        buffer_[used_++] = static_cast<char>(v);
    }
    void append(const void* data, std::size_t n) {
        room(n);
        std::memcpy(buffer_.get() + used_, data, n);
        used_ += n;
    }
    void rawFloat(float f) { append(&f, 4); }
    void rawText(std::string_view s) {
        varint(s.size());
        append(s.data(), s.size());
    }
    void tag(ValueTag t) { byte(static_cast<std::uint8_t>(t)); }
    // Room for a length written once what it measures is: patchLength(at).
    std::size_t reserveLength() {
        room(4);
        used_ += 4;
        return used_;
    }
    void patchLength(std::size_t at) {
        auto n = static_cast<std::uint32_t>(used_ - at);
        std::memcpy(buffer_.get() + at - 4, &n, 4);
    }

    void null() { tag(ValueTag::Null); }
    void boolean(bool b) { tag(b ? ValueTag::True : ValueTag::False); }
    void integer(std::int64_t v) {
        tag(ValueTag::Int);
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void unsignedInteger(std::uint64_t v) {
        tag(ValueTag::UInt);
        varint(v);
    }
    void number(float f) {
        tag(ValueTag::Float);
        rawFloat(f);
    }
    void number(double d) {
        tag(ValueTag::Double);
        append(&d, 8);
    }
    void text(std::string_view s) {
        tag(ValueTag::Text);
        rawText(s);
    }
    void floats(const float* f, std::size_t n) {
        tag(ValueTag::Floats);
        varint(n);
        append(f, 4 * n);
    }
    void list(std::size_t n) {
        tag(ValueTag::List);
        varint(n);
    }
    // A JSON object: n keys, each followed by its value.
    void map(std::size_t n) {
        tag(ValueTag::Map);
        varint(n);
    }
    void key(std::string_view k) { rawText(k); }
    void enumValue(std::uint32_t names, std::uint64_t value) {
        tag(ValueTag::Enum);
        varint(names);
        varint(value);
    }
    // A reference as JSON writes it: an identity inside the snapshot, a path outside.
    void reference(const Object* target) {
        const Identity* id = target && numbering_ ? numbering_->find(*target) : nullptr;
        if (!id) return referenceOutside(target);
        identity(*id);
    }
    void identity(const Identity& id) {
        tag(ValueTag::Ref);
        varint(id.root == root_ ? 0 : id.root + 1);
        varint(id.object);
        varint(static_cast<std::uint64_t>(id.component + 1));
    }
    // A value its field gives only as JSON.
    void json(const nlohmann::json& j);

    // For fields written through JSON: references as marks that json() turns into identities.
    const FieldWriteContext& context() const { return context_; }

  private:
    void room(std::size_t n) {
        if (used_ + n > capacity_) [[unlikely]]
            grow(n);
    }
    void grow(std::size_t n);
    void referenceOutside(const Object* target);

    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    const ObjectNumbering* numbering_;
    std::uint32_t root_;
    FieldWriteContext context_;
};

// Where a reference read from a snapshot leads, once its objects are rebuilt.
class IdentityLookup {
  public:
    virtual ~IdentityLookup() = default;
    // The k-th component of the n-th object, k < 0 for the object; throws FieldError.
    virtual Object* at(std::size_t object, int component) const = 0;
};

// Reads one root's bytes; running past the end or an unexpected tag is a SnapshotError.
class ValueReader {
  public:
    // rootStarts: the number of objects before each root, for identities as JSON writes them.
    ValueReader(std::string_view bytes, std::span<const std::size_t> rootStarts,
                std::uint32_t root);

    std::size_t offset() const { return pos_; }
    void seek(std::size_t at) { pos_ = at; }

    std::uint8_t byte() {
        need(1);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number too long");
    }
    std::size_t count() {
        std::uint64_t n = varint();
        if (n > bytes_.size()) fail("a count past the end");
        return static_cast<std::size_t>(n);
    }
    float rawFloat() {
        need(4);
        float f;
        std::memcpy(&f, bytes_.data() + pos_, 4);
        pos_ += 4;
        return f;
    }
    std::string_view rawText() {
        std::size_t n = count();
        need(n);
        std::string_view s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::uint32_t rawLength() {
        need(4);
        std::uint32_t n;
        std::memcpy(&n, bytes_.data() + pos_, 4);
        pos_ += 4;
        need(n);
        return n;
    }
    void skip(std::size_t n) {
        need(n);
        pos_ += n;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }
    ValueTag tag() {
        std::uint8_t t = byte();
        if (t > static_cast<std::uint8_t>(ValueTag::Enum)) fail("an unknown value");
        return static_cast<ValueTag>(t);
    }
    ValueTag peek() {
        ValueTag t = tag();
        --pos_;
        return t;
    }
    void expect(ValueTag want, const char* what) {
        if (tag() != want) mismatch(what);
    }

    bool boolean();
    double number();  // any number
    std::int64_t integer();
    std::string_view text();
    std::size_t floats(float* out, std::size_t most, const char* what);
    std::size_t list() {
        expect(ValueTag::List, "a list");
        return count();
    }
    std::size_t map() {
        expect(ValueTag::Map, "an object");
        return count();
    }
    // The next key of a map, which must be the one given.
    void key(std::string_view want) {
        if (rawText() != want) mismatch(want.data());
    }
    std::uint64_t enumValue();
    // Null, the object a Ref names, or a path (outside the snapshot) in `path`.
    Object* reference(std::string* path);

    void skipValue();
    nlohmann::json json();

    // For fields read through JSON; owner and lookups are the rebuild's.
    FieldReadContext context;
    const IdentityLookup* lookup = nullptr;

    [[noreturn]] void fail(const std::string& why) const;
    [[noreturn]] void mismatch(const char* expected) const;

  private:
    void need(std::size_t n) const {
        if (n > bytes_.size() - pos_) fail("unexpected end");
    }
    std::size_t globalObject(std::uint64_t rootPlusOne, std::uint64_t object) const;

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::span<const std::size_t> rootStarts_;
    std::uint32_t root_;
};

}  // namespace eng
