#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serial/class_shape.h"
#include "engine/serial/format.h"

namespace eng::nrbf {

class Writer;

// Writes an object that a member or element refers to; runs after the object
// that refers to it, in the order the references were made.
using DeferredObject = std::function<void(Writer&, std::int32_t id)>;

// Writes the member values of one class record, in the shape's order. Misuse
// (a value that does not fit the declared member type) is a logic_error.
class MemberWriter {
  public:
    template <class T>
    void primitive(T value);
    void string(std::string_view s);
    void nullableString(const std::optional<std::string>& s);
    void null();
    // A value type, written in place.
    template <class F>
    void inlineClass(const ClassShape& shape, F&& members);
    void reference(DeferredObject object);

  private:
    friend class Writer;
    MemberWriter(Writer& w, const ClassShape& shape)
        : w_(w), shape_(shape), next_(shape.members.data()), end_(next_ + shape.members.size()) {}
    const MemberType& next(const char* what) {
        if (next_ == end_) tooMany(what);
        return (next_++)->type;
    }
    [[noreturn]] void tooMany(const char* what) const;
    [[noreturn]] void misfit(const char* what) const;
    void done() const;

    Writer& w_;
    const ClassShape& shape_;
    const MemberShape* next_;
    const MemberShape* end_;
};

// Writes the elements of an array of records; consecutive nulls become one record.
class ElementWriter {
  public:
    template <class F>
    void inlineClass(const ClassShape& shape, F&& members);
    void null();
    void string(std::string_view s);
    void nullableString(const std::optional<std::string>& s);
    void reference(DeferredObject object);
    template <class T>
    void primitiveTyped(T value);

  private:
    friend class Writer;
    ElementWriter(Writer& w, BinaryType elements, std::size_t length)
        : w_(w), elements_(elements), length_(length) {}
    void next(bool allowed, const char* what);
    void flushNulls();
    void done();

    Writer& w_;
    BinaryType elements_;
    std::size_t length_;
    std::size_t count_ = 0;
    std::uint32_t pendingNulls_ = 0;
};

// Writes one stream the way the platform's serialiser does: the header, the
// root, then every referenced object in the order it was first referenced;
// value types in place; a class described once and then named by id; a string
// written once and then referenced; libraries announced before first use; ids
// counted as the platform counts them.
class Writer {
  public:
    static constexpr std::int32_t kRootId = 1;

    Writer();

    template <class F>
    void classObject(std::int32_t id, const ClassShape& shape, F&& members) {
        beginClass(id, shape);
        MemberWriter m(*this, shape);
        members(m);
        m.done();
    }
    // ArraySinglePrimitive of length elements: values, then zeros for the rest.
    template <class T>
    void primitiveArray(std::int32_t id, std::span<const T> values, std::size_t length) {
        primitiveArrayBytes(id, primitiveOf<T>, values.data(), values.size(), sizeof(T), length);
    }
    template <class T>
    void primitiveArray(std::int32_t id, std::span<const T> values) {
        primitiveArray(id, values, values.size());
    }
    // A single-dimension BinaryArray of class elements (system class when library is empty).
    template <class F>
    void classArray(std::int32_t id, std::string_view elementClass, std::string_view library,
                    std::size_t length, F&& elements) {
        beginClassArray(id, elementClass, library, length);
        runElements(BinaryType::Class, length, elements);
    }
    template <class F>
    void objectArray(std::int32_t id, std::size_t length, F&& elements) {
        beginSingleArray(RecordType::ArraySingleObject, id, length);
        runElements(BinaryType::Object, length, elements);
    }
    template <class F>
    void stringArray(std::int32_t id, std::size_t length, F&& elements) {
        beginSingleArray(RecordType::ArraySingleString, id, length);
        runElements(BinaryType::String, length, elements);
    }

    // Writes the deferred objects and MessageEnd; returns the stream.
    std::string finish();

  private:
    friend class MemberWriter;
    friend class ElementWriter;

    template <class F>
    void runElements(BinaryType type, std::size_t length, F& elements) {
        ElementWriter e(*this, type, length);
        elements(e);
        e.done();
    }

    // The stream grows in a buffer kept at its full capacity; used_ bytes are real.
    char* room(std::size_t n) {
        if (n > out_.size() - used_) grow(n);
        char* at = out_.data() + used_;
        used_ += n;
        return at;
    }
    void grow(std::size_t n);
    void byte(std::uint8_t b) { *room(1) = static_cast<char>(b); }
    void int32(std::int32_t v) { raw(&v, 4); }
    void raw(const void* p, std::size_t n) {
        if (n >= 4096)
            bulk(p, n);
        else
            std::memcpy(room(n), p, n);
    }
    void bulk(const void* p, std::size_t n);
    template <class T>
    void value(T v) {
        if constexpr (std::is_same_v<T, bool>)
            byte(v ? 1 : 0);
        else
            raw(&v, sizeof(T));
    }
    void lengthPrefixed(std::string_view s);
    void memberType(const MemberType& t);

    std::int32_t valueTypeId() { return -(nextId_++); }
    std::int32_t lookupId() {
        lastLookup_ = nextId_;
        return nextId_++;
    }
    std::int32_t library(const std::string& name);
    void beginClass(std::int32_t id, const ClassShape& shape);
    void classWithId(std::int32_t id, std::int32_t metadataId);
    void beginClassArray(std::int32_t id, std::string_view elementClass, std::string_view library,
                         std::size_t length);
    void beginSingleArray(RecordType type, std::int32_t id, std::size_t length);
    void primitiveArrayBytes(std::int32_t id, PrimitiveType type, const void* data,
                             std::size_t count, std::size_t size, std::size_t length);
    void stringValue(std::string_view s);
    void reference(DeferredObject object);
    void nullRecord(std::uint32_t count);

    struct Described {
        const ClassShape* shape;
        std::int32_t id;
    };

    std::string out_;
    std::size_t used_ = 0;
    std::int32_t nextId_ = 1;
    std::int32_t lastLookup_ = 0;
    std::vector<std::pair<std::string, std::int32_t>> libraries_;
    std::vector<Described> described_;
    std::unordered_map<std::string, std::int32_t> strings_;
    std::deque<std::pair<std::int32_t, DeferredObject>> queue_;
};

template <class T>
void MemberWriter::primitive(T value) {
    const MemberType& t = next("a primitive");
    if (t.binary == BinaryType::Object) {
        w_.byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        w_.byte(static_cast<std::uint8_t>(primitiveOf<T>));
    } else if (t.binary != BinaryType::Primitive || t.primitive != primitiveOf<T>) {
        misfit(primitiveName(primitiveOf<T>).data());
    }
    w_.value(value);
}

template <class F>
void MemberWriter::inlineClass(const ClassShape& shape, F&& members) {
    const MemberType& t = next("a value type");
    if (t.binary != BinaryType::Class && t.binary != BinaryType::SystemClass) misfit("a class");
    w_.classObject(w_.valueTypeId(), shape, members);
}

template <class F>
void ElementWriter::inlineClass(const ClassShape& shape, F&& members) {
    next(elements_ == BinaryType::Class, "a value type");
    w_.classObject(w_.valueTypeId(), shape, members);
}

template <class T>
void ElementWriter::primitiveTyped(T value) {
    next(elements_ == BinaryType::Object, "a primitive");
    w_.byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
    w_.byte(static_cast<std::uint8_t>(primitiveOf<T>));
    w_.value(value);
}

}  // namespace eng::nrbf
