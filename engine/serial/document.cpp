/*
 * Answers questions about a parsed stream kept as flat tables, whose entries refer to one another
 * by index, with kNone for no entry. Nodes, class views and array views are handles of a document
 * pointer and an index: a node checks what its value is, then hands out text, a number or a view,
 * and views hand out nodes again. A value of the wrong kind throws a FormatError that names its
 * place, a bad index from the caller std::out_of_range. Const reads still write to the shared
 * document: they charge its budget, sort member names and record bound member positions.
 */
#include "engine/serial/document.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>

namespace eng::nrbf {

using namespace detail;

namespace {
// Classes this small are searched directly; larger ones through a sorted index.
constexpr std::uint32_t kLinearLookup = 16;

// Counts capacity, not size, since reserved room is held too; memory that the elements own
// themselves is not included.
template <class T>
std::size_t heldBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}
}  // namespace

// ---- Document

Node Document::root() const {
    // With kNone as its parent, where() reports this node as the root.
    return Node(this, Value{ValueKind::Object, PrimitiveType::None, 0, root_}, kNone, 0);
}

void Document::overBudget() {
    throw FormatError("the stream's values add up to far more than its size");
}

// Each stored value has the element index it starts at in runStarts_, and covers the elements up
// to the next start. With starts 0, 1, 5 and i = 3, upper_bound lands on 5 and one step back gives
// the value starting at 1; if that is a null run, a default Value is returned. The first start
// must not lie above i, or the step back would leave the range.
Value Document::valueInRuns(const ObjectEntry& o, std::size_t i) const {
    auto first = runStarts_.begin() + o.runsBegin;
    auto last = first + o.storedCount;
    auto it = std::upper_bound(first, last, static_cast<std::uint32_t>(i)) - 1;
    const Value& v = values_[o.valuesBegin + static_cast<std::size_t>(it - first)];
    return v.kind == ValueKind::NullRun ? Value{} : v;
}

// The arrays that resolved_ points to are outside its own capacity, so bind counts their slots in
// resolvedSlots_.
std::size_t Document::footprintBytes() const {
    return heldBytes(objects_) + heldBytes(values_) + heldBytes(runStarts_) + heldBytes(classes_) +
           heldBytes(members_) + heldBytes(sortedMembers_) + heldBytes(arrays_) + heldBytes(dims_) +
           heldBytes(libraries_) + heldBytes(resolved_) + resolvedSlots_ * sizeof(std::uint32_t);
}

// Built at the first lookup in a class and then kept. Positions are sorted, not the members, whose
// order in the table is the one everything else indexes by. The class keeps an offset because the
// shared vector moves as it grows; for the same reason the returned pointer holds only until
// another class is sorted.
const std::uint32_t* Document::sortedMembers(const ClassDesc& c) const {
    if (c.sortedBegin == kNone) {
        auto begin = sortedMembers_.size();
        sortedMembers_.resize(begin + c.memberCount);
        auto first = sortedMembers_.begin() + static_cast<std::ptrdiff_t>(begin);
        std::iota(first, sortedMembers_.end(), 0u);
        // Stable, so among equal names the first in the stream comes first, as a linear search
        // would find it.
        std::stable_sort(first, sortedMembers_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return text(members_[c.membersBegin + a].name) <
                   text(members_[c.membersBegin + b].name);
        });
        c.sortedBegin = static_cast<std::uint32_t>(begin);
    }
    return sortedMembers_.data() + c.sortedBegin;
}

// ---- Node

bool Node::isString() const {
    auto* o = object();
    return o && o->kind == ObjectKind::String;
}
bool Node::isArray() const {
    auto* o = object();
    return o && (o->kind == ObjectKind::PrimitiveArray || o->kind == ObjectKind::ElementArray);
}

// Null and primitive values are dealt with first, because the rest dereferences object().
std::string Node::describe() const {
    if (isNull()) return "null";
    if (isPrimitive()) return std::string(primitiveName(value_.primitive));
    const ObjectEntry& o = *object();
    switch (o.kind) {
        case ObjectKind::String:
            return "a string";
        case ObjectKind::Class:
            return "an object of class " +
                   std::string(doc_->text(doc_->classes_[o.classIndex].name));
        case ObjectKind::PrimitiveArray:
            return "an array of " + std::string(primitiveName(o.primitive));
        case ObjectKind::ElementArray:
            break;
    }
    if (o.arrayInfo != kNone) {
        auto name = doc_->text(doc_->arrays_[o.arrayInfo].elementTypeName);
        if (!name.empty()) return "an array of " + std::string(name);
    }
    return o.elementType == BinaryType::String ? "an array of strings" : "an array of objects";
}

// index_ is a member's position when the parent is an object of a class, and an element's index
// when it is an array.
std::string Node::where() const {
    if (parent_ == kNone) return "the root";
    const ObjectEntry& p = doc_->objects_[parent_];
    if (p.kind == ObjectKind::Class) {
        const ClassDesc& c = doc_->classes_[p.classIndex];
        return std::string(doc_->text(c.name)) + "." +
               std::string(doc_->text(doc_->members_[c.membersBegin + index_].name));
    }
    return "element " + std::to_string(index_) + " of object " + std::to_string(p.id);
}

void Node::fail(const std::string& expected) const {
    throw FormatError(where() + ": expected " + expected + ", found " + describe());
}

// The type must match exactly: an Int32 is not widened for a caller asking for Int64.
void Node::requirePrimitive(PrimitiveType type) const {
    if (!isPrimitive() || value_.primitive != type) fail(std::string(primitiveName(type)));
}

std::int64_t Node::asTimeSpanTicks() const {
    requirePrimitive(PrimitiveType::TimeSpan);
    std::int64_t v;
    // The value may start at any byte of the stream, so it is copied out instead of being read
    // through a cast pointer.
    std::memcpy(&v, at(), 8);
    return v;
}

std::uint64_t Node::asDateTimeBits() const {
    requirePrimitive(PrimitiveType::DateTime);
    std::uint64_t v;
    std::memcpy(&v, at(), 8);
    return v;
}

char32_t Node::asChar() const {
    requirePrimitive(PrimitiveType::Char);
    // The parser checked the sequence's shape; only decoding is left.
    auto p = reinterpret_cast<const unsigned char*>(at());
    if (p[0] < 0x80) return p[0];
    // The lead byte tells how many bytes follow, and the mask keeps its data bits. For E2 82 AC,
    // extra is 2 and the mask 0x0f, so c goes from 0x2 to 0x82 to 0x20AC.
    int extra = p[0] >= 0xf0 ? 3 : p[0] >= 0xe0 ? 2 : 1;
    char32_t c = p[0] & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (p[k] & 0x3f);
    return c;
}

std::string_view Node::asDecimalText() const {
    requirePrimitive(PrimitiveType::Decimal);
    ByteReader in(doc_->bytes_);
    // The payload is an offset from the start of the whole stream, so the reader starts there and
    // skips to it.
    in.skip(value_.payload);
    return doc_->text(in.lengthPrefixedString());
}

std::optional<std::string_view> Node::asNullableString() const {
    if (isNull()) return std::nullopt;
    if (!isString()) fail("a string");
    Slice s = object()->data;
    // Charged on every call, so a string that many places refer to counts each time it is read.
    doc_->charge(s.size + sizeof(std::string));
    return doc_->text(s);
}

std::string_view Node::asString() const {
    auto s = asNullableString();
    // Only null is refused here; an empty string is a valid result.
    if (!s) fail("a string");
    return *s;
}

std::optional<ArrayView> Node::asNullableArray() const {
    if (isNull()) return std::nullopt;
    if (!isArray()) fail("an array");
    // The view keeps this node, so a later complaint about the element type can name where the
    // array was found.
    return ArrayView(doc_, value_.payload, *this);
}

ArrayView Node::asArray() const {
    auto a = asNullableArray();
    if (!a) fail("an array");
    return *a;
}

// ---- MemberNames

MemberNames::MemberNames(std::string_view className, std::vector<std::string_view> names)
    : className_(className), names_(std::move(names)) {
    // Atomic, so lists built on different threads still get different ids; bind compares the ids
    // instead of the names.
    static std::atomic<std::uint32_t> next{1};
    id_ = next++;
}

// ---- ClassView

std::string_view ClassView::name() const {
    return doc_->text(desc().name);
}
std::string_view ClassView::libraryName() const {
    const ClassDesc& c = desc();
    return c.library == kNone ? std::string_view{} : doc_->text(doc_->libraries_[c.library].name);
}
bool ClassView::isSystemClass() const {
    return desc().library == kNone;
}
std::int32_t ClassView::id() const {
    return doc_->objects_[object_].id;
}
std::size_t ClassView::memberCount() const {
    return desc().memberCount;
}
std::string_view ClassView::memberName(std::size_t i) const {
    const ClassDesc& c = desc();
    if (i >= c.memberCount) throw std::out_of_range("member index");
    return doc_->text(doc_->members_[c.membersBegin + i].name);
}

// The cursor is tried first, so members asked for in stream order are found with one comparison
// each. It may stand one past the last member, hence the range check.
std::optional<std::uint32_t> ClassView::indexOf(std::string_view name) const {
    const ClassDesc& c = desc();
    auto nameAt = [&](std::uint32_t i) {
        return doc_->text(doc_->members_[c.membersBegin + i].name);
    };
    if (cursor_ < c.memberCount && nameAt(cursor_) == name) return cursor_;
    if (c.memberCount <= kLinearLookup) {
        for (std::uint32_t i = 0; i < c.memberCount; ++i)
            if (nameAt(i) == name) return i;
        return std::nullopt;
    }
    const std::uint32_t* sorted = doc_->sortedMembers(c);
    // This must compare names just as sortedMembers sorts them, or the search would miss members
    // that exist.
    auto it = std::lower_bound(sorted, sorted + c.memberCount, name,
                               [&](std::uint32_t i, std::string_view n) { return nameAt(i) < n; });
    if (it != sorted + c.memberCount && nameAt(*it) == name) return *it;
    return std::nullopt;
}

std::optional<Node> ClassView::findMember(std::string_view name) const {
    auto i = indexOf(name);
    if (!i) return std::nullopt;
    // Moved only on a hit: asking for an absent optional member does not lose the place.
    cursor_ = *i + 1;
    return memberAt(*i);
}

Node ClassView::member(std::string_view name) const {
    auto m = findMember(name);
    if (!m) throw FormatError(std::string(this->name()) + " has no member " + std::string(name));
    return *m;
}

// Turns a list of names into member positions once per class, so that further objects of the class
// reuse them. For members a, b and the names b, a the slots are 1, 0. The class remembers just the
// list bound last; binding another resolves afresh, but the earlier slots stay in resolved_, as
// views bound before still point at them.
const ClassView& ClassView::bind(const MemberNames& names) const {
    const ClassDesc& c = desc();
    if (c.resolvedFor != names.id()) {
        expect(names.className());
        const auto& list = names.names();
        auto slots = std::make_unique<std::uint32_t[]>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto index = indexOf(list[i]);
            // Thrown before the class is touched, so a failed bind leaves its former slots in
            // force.
            if (!index)
                throw FormatError(std::string(name()) + " has no member " + std::string(list[i]));
            slots[i] = *index;
        }
        c.resolved = slots.get();
        c.resolvedFor = names.id();
        doc_->resolvedSlots_ += list.size();
        // Moving the owner does not move the array, so the pointer stored in the class stays
        // valid.
        doc_->resolved_.push_back(std::move(slots));
    }
    resolved_ = c.resolved;
    return *this;
}

const ClassView& ClassView::expect(std::string_view className) const {
    if (name() != className)
        throw FormatError("expected an object of class " + std::string(className) + ", found " +
                          std::string(name()));
    return *this;
}

const ClassView& ClassView::expectPrefix(std::string_view prefix) const {
    // A generic class's name goes on with its type arguments, so only the start can be compared.
    if (!name().starts_with(prefix))
        throw FormatError("expected an object of class " + std::string(prefix) + ", found " +
                          std::string(name()));
    return *this;
}

// ---- ArrayView

const ObjectEntry& ArrayView::entry() const {
    return doc_->objects_[object_];
}
std::size_t ArrayView::length() const {
    return entry().length;
}
bool ArrayView::isPrimitive() const {
    return entry().kind == ObjectKind::PrimitiveArray;
}
PrimitiveType ArrayView::elementPrimitive() const {
    return isPrimitive() ? entry().primitive : PrimitiveType::None;
}
BinaryType ArrayView::elementType() const {
    return entry().elementType;
}
std::string_view ArrayView::elementClassName() const {
    const ObjectEntry& o = entry();
    return o.arrayInfo == kNone ? std::string_view{}
                                : doc_->text(doc_->arrays_[o.arrayInfo].elementTypeName);
}
std::size_t ArrayView::rank() const {
    const ObjectEntry& o = entry();
    // Arrays without an extra record have one dimension, whose size is the length.
    return o.arrayInfo == kNone ? 1 : doc_->arrays_[o.arrayInfo].rank;
}
std::int32_t ArrayView::dimension(std::size_t i) const {
    const ObjectEntry& o = entry();
    if (i >= rank()) throw std::out_of_range("array dimension");
    if (o.arrayInfo == kNone) return static_cast<std::int32_t>(o.length);
    return doc_->dims_[doc_->arrays_[o.arrayInfo].dimsBegin + i];
}

Node ArrayView::element(std::size_t i) const {
    const ObjectEntry& o = entry();
    if (i >= o.length) throw std::out_of_range("array index");
    auto index = static_cast<std::uint32_t>(i);
    if (o.kind == ObjectKind::ElementArray) return Node(doc_, doc_->valueAt(o, i), object_, index);
    std::size_t at = o.data.offset;
    // Elements of a fixed size are reached directly: with 4 bytes each, element 3 starts 12 bytes
    // after the data does.
    if (int size = fixedSize(o.primitive)) {
        at += i * static_cast<std::size_t>(size);
    } else {
        // Variable-length elements: walk from the start (rare types).
        ByteReader in(doc_->bytes_);
        in.skip(at);
        // Every element before i is stepped over, so the cost of one access grows with i.
        for (std::size_t k = 0; k < i; ++k) {
            if (o.primitive == PrimitiveType::Decimal) {
                in.lengthPrefixedString();
            } else {
                std::uint8_t lead = in.u8();
                // Bytes that follow the lead byte, by the same thresholds as in asChar: 0xE2 is
                // followed by 2.
                in.skip(lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1);
            }
        }
        at = in.offset();
    }
    return Node(doc_, Value{ValueKind::Primitive, o.primitive, 0, static_cast<std::uint32_t>(at)},
                object_, index);
}

void ArrayView::requireElements(PrimitiveType type) const {
    // An array of objects or strings reports None as its primitive, so it fails here as well.
    if (elementPrimitive() != type) origin_.fail("an array of " + std::string(primitiveName(type)));
}

std::span<const std::uint8_t> ArrayView::bytes() const {
    requireElements(PrimitiveType::Byte);
    const ObjectEntry& o = entry();
    // The span points into the stream without a copy, yet its full size is charged on each call.
    doc_->charge(o.data.size);
    return {reinterpret_cast<const std::uint8_t*>(doc_->bytes_.data()) + o.data.offset,
            o.data.size};
}

}  // namespace eng::nrbf
