#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/serial/byte_reader.h"
#include "engine/serial/format.h"

namespace eng::nrbf {

class Document;
class ClassView;
class ArrayView;

namespace detail {

inline constexpr std::uint32_t kNone = 0xffffffffu;

enum class ValueKind : std::uint8_t { Null, NullRun, Primitive, Object, PendingRef };

// One member or element: 8 bytes, so a parsed stream stays a small multiple
// of its size. Primitives stay in the input and are read on demand.
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint16_t spare = 0;
    std::uint32_t payload = 0;  // input offset, object index, run length or pending id
};

enum class ObjectKind : std::uint8_t { Class, String, PrimitiveArray, ElementArray };

struct ObjectEntry {
    ObjectKind kind = ObjectKind::Class;
    PrimitiveType primitive = PrimitiveType::None;  // element type of a primitive array
    BinaryType elementType = BinaryType::Object;    // declared element type of an array
    std::uint8_t spare = 0;
    std::int32_t id = 0;
    std::uint32_t classIndex = kNone;  // Class
    Slice data;                        // String, PrimitiveArray: the bytes in the input
    std::uint32_t valuesBegin = 0;     // Class, ElementArray
    std::uint32_t storedCount = 0;     // values stored; a null run is stored once
    std::uint32_t length = 0;          // members or elements
    std::uint32_t runsBegin = kNone;   // logical start of each stored value, when runs exist
    std::uint32_t arrayInfo = kNone;   // BinaryArray records only
};

struct MemberDesc {
    Slice name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    Slice typeName;  // SystemClass, Class
    std::int32_t libraryId = 0;
    std::uint32_t nextPrimitive = 0;  // index of the first raw primitive member at or after this
};

struct ClassDesc {
    Slice name;
    std::uint32_t library = kNone;  // index into libraries; kNone for system classes
    std::uint32_t membersBegin = 0;
    std::uint32_t memberCount = 0;
    bool typed = false;
    mutable std::uint32_t sortedBegin = kNone;  // name-sorted member order, built on demand
    mutable std::uint32_t resolvedFor = 0;      // the MemberNames last matched against
    mutable const std::uint32_t* resolved = nullptr;
};

struct ArrayInfo {
    BinaryArrayType type = BinaryArrayType::Single;
    std::uint32_t rank = 1;
    std::uint32_t dimsBegin = 0;  // rank lengths, then rank lower bounds
    Slice elementTypeName;
    std::int32_t elementLibraryId = 0;
};

struct Library {
    std::int32_t id = 0;
    Slice name;
};

}  // namespace detail

// A member value, an array element or the root. Accessors check the kind and
// the exact primitive type; a mismatch is a FormatError naming the member.
class Node {
  public:
    bool isNull() const;
    bool isPrimitive() const { return value_.kind == detail::ValueKind::Primitive; }
    bool isString() const;
    bool isClass() const;
    bool isArray() const;
    PrimitiveType primitiveType() const {
        return isPrimitive() ? value_.primitive : PrimitiveType::None;
    }

    // A primitive of exactly T's type (bool, the sized integers, float, double).
    template <class T>
    T as() const;
    std::int64_t asTimeSpanTicks() const;
    std::uint64_t asDateTimeBits() const;
    char32_t asChar() const;
    std::string_view asDecimalText() const;

    std::string_view asString() const;
    std::optional<std::string_view> asNullableString() const;
    ClassView asClass() const;
    std::optional<ClassView> asNullableClass() const;
    ArrayView asArray() const;
    std::optional<ArrayView> asNullableArray() const;

    // "Type.Member", "element 3 of object 7" or "the root", for messages.
    std::string where() const;
    [[noreturn]] void fail(const std::string& expected) const;
    const Document& document() const { return *doc_; }

  private:
    friend class Document;
    friend class ClassView;
    friend class ArrayView;
    Node(const Document* doc, detail::Value value, std::uint32_t parent, std::uint32_t index)
        : doc_(doc), value_(value), parent_(parent), index_(index) {}
    const detail::ObjectEntry* object() const;
    std::string describe() const;
    void requirePrimitive(PrimitiveType type) const;
    const char* at() const;  // a primitive's bytes

    const Document* doc_;
    detail::Value value_;
    std::uint32_t parent_;  // object holding this value, kNone for the root
    std::uint32_t index_;
};

// A class a reader expects and the member names it asks for, in its order.
// Each class description is matched against them once; give each list one
// lasting instance (names must outlive it).
class MemberNames {
  public:
    MemberNames(std::string_view className, std::vector<std::string_view> names);
    std::string_view className() const { return className_; }
    const std::vector<std::string_view>& names() const { return names_; }
    std::uint32_t id() const { return id_; }

  private:
    std::string_view className_;
    std::vector<std::string_view> names_;
    std::uint32_t id_;
};

// A class instance. Members are looked up by name; asking in declaration order
// finds each at once.
class ClassView {
  public:
    std::string_view name() const;
    std::string_view libraryName() const;  // empty for system classes
    bool isSystemClass() const;
    std::int32_t id() const;
    std::size_t memberCount() const;
    std::string_view memberName(std::size_t i) const;
    Node memberAt(std::size_t i) const;
    std::optional<Node> findMember(std::string_view name) const;
    Node member(std::string_view name) const;  // a missing member is a FormatError
    // Checks the class is names.className() and matches the names to members
    // (once per class description); a FormatError otherwise. Then
    // boundMember(i) is the member named names.names()[i].
    const ClassView& bind(const MemberNames& names) const;
    Node boundMember(std::size_t i) const {
        if (!resolved_) throw std::logic_error("boundMember before bind");
        return memberAt(resolved_[i]);
    }
    // The class must be exactly this one.
    const ClassView& expect(std::string_view className) const;
    // The class name must start with this (generic system types, whatever their arguments).
    const ClassView& expectPrefix(std::string_view prefix) const;

  private:
    friend class Node;
    ClassView(const Document* doc, std::uint32_t object);
    const detail::ClassDesc& desc() const { return *desc_; }
    std::optional<std::uint32_t> indexOf(std::string_view name) const;

    const Document* doc_;
    std::uint32_t object_;
    const detail::ClassDesc* desc_;
    mutable std::uint32_t cursor_ = 0;
    mutable const std::uint32_t* resolved_ = nullptr;
};

// A primitive array (values in place) or an array of records.
class ArrayView {
  public:
    std::size_t length() const;
    bool isPrimitive() const;
    PrimitiveType elementPrimitive() const;  // None for arrays of records
    BinaryType elementType() const;
    std::string_view elementClassName() const;  // BinaryArray of classes only
    std::size_t rank() const;
    std::int32_t dimension(std::size_t i) const;
    Node element(std::size_t i) const;
    // The first count elements of a primitive array of exactly T's type.
    template <class T>
    void copyTo(std::vector<T>& out, std::size_t count) const;
    template <class T>
    void copyTo(std::vector<T>& out) const {
        copyTo(out, length());
    }
    // A Byte array's bytes, in the input.
    std::span<const std::uint8_t> bytes() const;

  private:
    friend class Node;
    ArrayView(const Document* doc, std::uint32_t object, Node origin)
        : doc_(doc), object_(object), origin_(origin) {}
    const detail::ObjectEntry& entry() const;
    void requireElements(PrimitiveType type) const;

    const Document* doc_;
    std::uint32_t object_;
    Node origin_;
};

// A parsed stream: every record, with references resolved in any order.
class Document {
  public:
    // Reads one stream from the header to MessageEnd; bytes must outlive the
    // document. Throws FormatError for anything malformed.
    static Document parse(std::string_view bytes);

    Node root() const;
    std::int32_t rootId() const { return rootId_; }

    // Readers taking data out charge it here; a stream whose values add up to
    // far more than its own size (shared references, null runs) is refused
    // before it can exhaust memory.
    void charge(std::size_t bytes) const;
    // Memory held by the parsed model, for checking the bound above.
    std::size_t footprintBytes() const;

  private:
    friend class Parser;
    friend class Node;
    friend class ClassView;
    friend class ArrayView;
    Document() = default;

    std::string_view text(Slice s) const { return bytes_.substr(s.offset, s.size); }
    detail::Value valueAt(const detail::ObjectEntry& o, std::size_t i) const;
    detail::Value valueInRuns(const detail::ObjectEntry& o, std::size_t i) const;
    [[noreturn]] static void overBudget();
    const std::uint32_t* sortedMembers(const detail::ClassDesc& c) const;

    std::string_view bytes_;
    std::vector<detail::ObjectEntry> objects_;
    std::vector<detail::Value> values_;
    std::vector<std::uint32_t> runStarts_;
    std::vector<detail::ClassDesc> classes_;
    std::vector<detail::MemberDesc> members_;
    mutable std::vector<std::uint32_t> sortedMembers_;
    mutable std::vector<std::unique_ptr<std::uint32_t[]>> resolved_;
    mutable std::size_t resolvedSlots_ = 0;
    std::vector<detail::ArrayInfo> arrays_;
    std::vector<std::int32_t> dims_;
    std::vector<detail::Library> libraries_;
    std::uint32_t root_ = 0;
    std::int32_t rootId_ = 0;
    mutable std::size_t budget_ = 0;
};

inline detail::Value Document::valueAt(const detail::ObjectEntry& o, std::size_t i) const {
    if (o.runsBegin == detail::kNone) return values_[o.valuesBegin + i];
    return valueInRuns(o, i);
}

inline const detail::ObjectEntry* Node::object() const {
    return value_.kind == detail::ValueKind::Object ? &doc_->objects_[value_.payload] : nullptr;
}

inline bool Node::isClass() const {
    auto* o = object();
    return o && o->kind == detail::ObjectKind::Class;
}

inline bool Node::isNull() const {
    return value_.kind == detail::ValueKind::Null || value_.kind == detail::ValueKind::NullRun;
}

inline std::optional<ClassView> Node::asNullableClass() const {
    if (isNull()) return std::nullopt;
    if (!isClass()) fail("an object");
    doc_->charge(sizeof(detail::ObjectEntry));
    return ClassView(doc_, value_.payload);
}

inline ClassView Node::asClass() const {
    if (!isClass()) fail("an object");
    doc_->charge(sizeof(detail::ObjectEntry));
    return ClassView(doc_, value_.payload);
}

inline ClassView::ClassView(const Document* doc, std::uint32_t object)
    : doc_(doc), object_(object), desc_(&doc->classes_[doc->objects_[object].classIndex]) {}

inline Node ClassView::memberAt(std::size_t i) const {
    const detail::ObjectEntry& o = doc_->objects_[object_];
    if (i >= o.length) throw std::out_of_range("member index");
    return Node(doc_, doc_->valueAt(o, i), object_, static_cast<std::uint32_t>(i));
}

inline void Document::charge(std::size_t bytes) const {
    if (bytes > budget_) overBudget();
    budget_ -= bytes;
}

inline const char* Node::at() const {
    return doc_->bytes_.data() + value_.payload;
}

template <class T>
T Node::as() const {
    if (value_.kind != detail::ValueKind::Primitive || value_.primitive != primitiveOf<T>)
        requirePrimitive(primitiveOf<T>);
    const char* p = at();
    if constexpr (std::is_same_v<T, bool>) {
        return *p != 0;
    } else {
        T v;
        std::memcpy(&v, p, sizeof(T));
        return v;
    }
}

template <class T>
void ArrayView::copyTo(std::vector<T>& out, std::size_t count) const {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    requireElements(primitiveOf<T>);
    if (count > length()) origin_.fail("at least " + std::to_string(count) + " elements");
    doc_->charge(count * sizeof(T));
    out.resize(count);
    if (count)
        std::memcpy(out.data(), doc_->bytes_.data() + entry().data.offset, count * sizeof(T));
}

}  // namespace eng::nrbf
