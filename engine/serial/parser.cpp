/*
 * Turns the bytes of a binary object stream into a Document, a set of flat tables whose entries
 * refer to one another by index. Control runs from the header through the top-level records to the
 * end marker, and class and array records recurse into the records they contain. Every object gets
 * its index before its contents are read, while its values are appended only once all of them are
 * known. Primitive values are checked for extent and kept as input offsets, not decoded.
 * References stay as raw ids until the last record is read, because they may point forward.
 */
#include <algorithm>
#include <limits>

#include "engine/serial/document.h"
#include "engine/serial/id_table.h"

namespace eng::nrbf {

using namespace detail;

namespace {
// Bounds native stack use: a top-level record has depth 0 and each object nested in it adds one,
// so depth 64 still parses and 65 fails.
constexpr int kMaxDepth = 64;

bool isClassRecord(RecordType t) {
    return t == RecordType::ClassWithId || t == RecordType::SystemClassWithMembers ||
           t == RecordType::ClassWithMembers || t == RecordType::SystemClassWithMembersAndTypes ||
           t == RecordType::ClassWithMembersAndTypes;
}
bool isArrayRecord(RecordType t) {
    return t == RecordType::BinaryArray || t == RecordType::ArraySinglePrimitive ||
           t == RecordType::ArraySingleObject || t == RecordType::ArraySingleString;
}
}  // namespace

// Builds a Document record by record. Nested records are parsed recursively
// (depth bounded); their values go to a scratch stack first so that every
// object's values end up contiguous.
class Parser {
  public:
    Parser(Document& doc, std::string_view bytes) : d_(doc), in_(bytes) { scratch_.reserve(256); }

    void run() {
        header();
        for (;;) {
            RecordType t = recordType();
            if (t == RecordType::MessageEnd) break;
            if (t == RecordType::BinaryLibrary) {
                library();
                continue;
            }
            // Nulls, references and typed primitives have meaning only in a member or element
            // position, so they are refused here.
            if (!isClassRecord(t) && !isArrayRecord(t) && t != RecordType::BinaryObjectString)
                in_.fail("unexpected record type " + std::to_string(static_cast<int>(t)) +
                         " at the top level");
            referenceable(t, 0);
        }
        // Must come after the loop, when every id that a reference can name has been registered.
        resolveReferences();
        std::uint32_t root = objectIds_.find(d_.rootId_);
        if (root == IdTable::kMissing)
            throw FormatError("the root object " + std::to_string(d_.rootId_) + " is missing");
        d_.root_ = root;
    }

  private:
    // Accepts any byte; the callers reject the values they do not expect.
    RecordType recordType() { return static_cast<RecordType>(in_.u8()); }

    void header() {
        if (recordType() != RecordType::SerializedStreamHeader)
            in_.fail("not a binary object stream (no header)");
        d_.rootId_ = in_.i32();
        in_.i32();  // header id
        std::int32_t major = in_.i32(), minor = in_.i32();
        if (major != 1 || minor != 0)
            in_.fail("unsupported stream version " + std::to_string(major) + "." +
                     std::to_string(minor));
    }

    void library() {
        Library lib;
        lib.id = in_.i32();
        lib.name = in_.lengthPrefixedString();
        // The id maps to the position the library is about to take, so the size is read before the
        // push.
        if (!libraryIds_.insert(lib.id, static_cast<std::uint32_t>(d_.libraries_.size())))
            in_.fail("library id " + std::to_string(lib.id) + " defined twice");
        d_.libraries_.push_back(lib);
    }

    // The check has to come before any value is read: skipPrimitive takes every kind that has
    // neither a fixed size nor the Decimal form for a Char.
    PrimitiveType primitiveType() {
        auto p = static_cast<PrimitiveType>(in_.u8());
        if (!isValuePrimitive(p))
            in_.fail("invalid primitive type " + std::to_string(static_cast<int>(p)));
        return p;
    }

    // Registers an object before its contents are read, so a container has a lower index than the
    // objects nested in it. Callers hold on to the index rather than a reference, since nested
    // records append to the same vector and may move it.
    std::uint32_t newObject(ObjectKind kind, std::int32_t id) {
        auto index = static_cast<std::uint32_t>(d_.objects_.size());
        if (!objectIds_.insert(id, index))
            in_.fail("object id " + std::to_string(id) + " defined twice");
        ObjectEntry o;
        o.kind = kind;
        o.id = id;
        d_.objects_.push_back(o);
        return index;
    }

    // Reads a record that defines an object id and returns the object's index. The caller has
    // consumed and checked the type byte, so whatever the branches leave over is a BinaryArray.
    std::uint32_t referenceable(RecordType t, int depth) {
        if (depth > kMaxDepth) in_.fail("records nested too deeply");
        if (isClassRecord(t)) return classRecord(t, depth);
        if (t == RecordType::BinaryObjectString) {
            std::int32_t id = in_.i32();
            std::uint32_t index = newObject(ObjectKind::String, id);
            d_.objects_[index].data = in_.lengthPrefixedString();
            return index;
        }
        if (t == RecordType::ArraySinglePrimitive) {
            std::int32_t id = in_.i32();
            std::uint32_t length = in_.count("array length");
            PrimitiveType p = primitiveType();
            return primitiveArray(id, length, p, kNone);
        }
        if (t == RecordType::ArraySingleObject || t == RecordType::ArraySingleString) {
            std::int32_t id = in_.i32();
            std::uint32_t length = in_.count("array length");
            std::uint32_t index = newObject(ObjectKind::ElementArray, id);
            bool strings = t == RecordType::ArraySingleString;
            // Set before the elements are read, through the index, since reading them may
            // reallocate objects_.
            d_.objects_[index].elementType = strings ? BinaryType::String : BinaryType::Object;
            elements(index, length, strings, depth);
            return index;
        }
        return binaryArray(depth);
    }

    // ClassInfo, then member types when the record has them, then the library.
    std::uint32_t classInfo(RecordType t) {
        bool typed = t == RecordType::ClassWithMembersAndTypes ||
                     t == RecordType::SystemClassWithMembersAndTypes;
        bool system = t == RecordType::SystemClassWithMembers ||
                      t == RecordType::SystemClassWithMembersAndTypes;
        ClassDesc c;
        c.name = in_.lengthPrefixedString();
        c.memberCount = in_.count("member count");
        // Each member takes at least one byte of name, so a larger count is a lie.
        if (c.memberCount > in_.remaining()) in_.fail("member count beyond the end of the stream");
        c.typed = typed;
        // No nested record is read inside classInfo, so the members of one class lie next to each
        // other from here.
        c.membersBegin = static_cast<std::uint32_t>(d_.members_.size());
        for (std::uint32_t i = 0; i < c.memberCount; ++i) {
            MemberDesc m;
            m.name = in_.lengthPrefixedString();
            d_.members_.push_back(m);
        }
        // Taken only after the last push_back, which could have moved the table; nothing below
        // adds members.
        MemberDesc* members = d_.members_.data() + c.membersBegin;
        if (typed) {
            // The stream holds all type codes first and the extra details afterwards, hence two
            // passes. For an Int32 and a String member that is two type bytes, then a single byte
            // naming the primitive, as String has no details.
            for (std::uint32_t i = 0; i < c.memberCount; ++i) {
                auto b = static_cast<BinaryType>(in_.u8());
                if (static_cast<int>(b) > 7) in_.fail("invalid member type");
                members[i].type = b;
            }
            for (std::uint32_t i = 0; i < c.memberCount; ++i) additionalInfo(members[i]);
        }
        // Walks backwards so that each member learns the index of the first primitive at or after
        // it, or memberCount if there is none. For object, object, Int32, object the results are
        // 2, 2, 2, 4. Without types all of them get memberCount. members() uses this to stop null
        // runs from covering a primitive.
        std::uint32_t next = c.memberCount;
        for (std::uint32_t i = c.memberCount; i-- > 0;) {
            if (typed && members[i].type == BinaryType::Primitive) next = i;
            members[i].nextPrimitive = next;
        }
        // System classes carry no library id in the stream. For the others the library record must
        // have come earlier, and its index is stored instead of its id.
        if (!system) {
            std::int32_t libraryId = in_.i32();
            c.library = libraryIds_.find(libraryId);
            if (c.library == IdTable::kMissing)
                in_.fail("class refers to unknown library " + std::to_string(libraryId));
        }
        d_.classes_.push_back(c);
        return static_cast<std::uint32_t>(d_.classes_.size() - 1);
    }

    // Reads the details that follow a type code. The kinds in the default branch have none, so
    // nothing may be consumed for them or all later reads would shift.
    template <class Target>
    void typeInfo(BinaryType type, Target& m) {
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                m.primitive = primitiveType();
                break;
            case BinaryType::SystemClass:
                m.typeName = in_.lengthPrefixedString();
                break;
            case BinaryType::Class:
                m.typeName = in_.lengthPrefixedString();
                m.libraryId = in_.i32();
                break;
            default:
                break;
        }
    }
    void additionalInfo(MemberDesc& m) { typeInfo(m.type, m); }

    // A class is described once and later objects of it name an earlier object instead. If object
    // 5 carried the description, a ClassWithId record with id 9 and metadata 5 gets the same
    // classIndex and goes straight on to its member values.
    std::uint32_t classRecord(RecordType t, int depth) {
        std::int32_t id = in_.i32();
        std::uint32_t classIndex;
        if (t == RecordType::ClassWithId) {
            std::int32_t metadata = in_.i32();
            classIndex = classIds_.find(metadata);
            if (classIndex == IdTable::kMissing)
                in_.fail("class of object " + std::to_string(metadata) +
                         " is not described earlier");
        } else {
            classIndex = classInfo(t);
            // Registered before the members are read, so that a nested object of the same class,
            // such as the next node of a linked list, can already refer to this description.
            if (!classIds_.insert(id, classIndex))
                in_.fail("object id " + std::to_string(id) + " defined twice");
        }
        std::uint32_t index = newObject(ObjectKind::Class, id);
        d_.objects_[index].classIndex = classIndex;
        members(index, classIndex, depth);
        return index;
    }

    // Gathers one object's member values on the scratch stack, then commits them. Typed primitives
    // stand in the stream as bare bytes, while every other member starts with a record type byte.
    void members(std::uint32_t object, std::uint32_t classIndex, int depth) {
        // A copy, because nested records may add classes and move the table.
        const ClassDesc c = d_.classes_[classIndex];
        // Entries below the mark belong to enclosing objects that are still being read.
        std::size_t mark = scratch_.size();
        bool runs = false;
        for (std::uint32_t i = 0; i < c.memberCount;) {
            const MemberDesc& m = d_.members_[c.membersBegin + i];
            if (c.typed && m.type == BinaryType::Primitive) {
                scratch_.push_back(primitiveValue(m.primitive));
                ++i;
                continue;
            }
            // Read before recursing: nested records may grow the member table.
            std::uint32_t nextPrimitive = m.nextPrimitive;
            std::uint32_t slots = 1;
            Value v = record(depth, slots, false);
            if (slots > 1) {
                // The first test keeps i + slots within memberCount, so the sum in the second
                // cannot overflow. With nextPrimitive 2 at member 0, a run of 2 passes and a run
                // of 3 fails, since member 2 is stored as raw bytes and cannot be part of a run.
                if (slots > c.memberCount - i || nextPrimitive < i + slots)
                    in_.fail("null run past the members it may cover");
                // A run takes one stored value with its length in the payload, however many
                // members it covers. A run of one stays a plain null.
                v = Value{ValueKind::NullRun, PrimitiveType::None, 0, slots};
                runs = true;
            }
            scratch_.push_back(v);
            i += slots;
        }
        commit(object, mark, c.memberCount, runs);
    }

    // Elements of ArraySingleObject, ArraySingleString and BinaryArray of records.
    void elements(std::uint32_t object, std::uint32_t length, bool stringsOnly, int depth) {
        std::size_t mark = scratch_.size();
        bool runs = false;
        // Advances by slots, which record() never leaves at zero, so each pass makes progress. A
        // zero length reads nothing and commits an empty range.
        for (std::uint32_t i = 0; i < length;) {
            std::uint32_t slots = 1;
            Value v = record(depth, slots, stringsOnly);
            if (slots > 1) {
                // Compared by subtraction, as i + slots could wrap around.
                if (slots > length - i) in_.fail("null run past the end of the array");
                v = Value{ValueKind::NullRun, PrimitiveType::None, 0, slots};
                runs = true;
            }
            scratch_.push_back(v);
            i += slots;
        }
        commit(object, mark, length, runs);
    }

    // Moves everything above the mark to the end of values_. Nested objects have committed theirs
    // by then, so this object's values form one unbroken range. The length counts logical members
    // or elements, while storedCount counts entries, with a null run as one.
    void commit(std::uint32_t object, std::size_t mark, std::uint32_t length, bool runs) {
        // Holding a reference is fine here because no object is added before the function ends.
        ObjectEntry& o = d_.objects_[object];
        o.valuesBegin = static_cast<std::uint32_t>(d_.values_.size());
        o.storedCount = static_cast<std::uint32_t>(scratch_.size() - mark);
        o.length = length;
        d_.values_.insert(d_.values_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(mark),
                          scratch_.end());
        // Drops only this object's values; those of the enclosing objects stay for their own
        // commit.
        scratch_.resize(mark);
        // Runs break the match between logical position and stored entry, so the logical start of
        // each entry is noted. A value, three nulls and another value give length 5, storedCount 3
        // and starts 0, 1, 4. Without runs the two positions coincide and no table is written.
        if (runs) {
            o.runsBegin = static_cast<std::uint32_t>(d_.runStarts_.size());
            std::uint32_t start = 0;
            for (std::uint32_t k = 0; k < o.storedCount; ++k) {
                d_.runStarts_.push_back(start);
                const Value& v = d_.values_[o.valuesBegin + k];
                start += v.kind == ValueKind::NullRun ? v.payload : 1;
            }
        }
    }

    // One record in a member or element position; slots > 1 for a null run.
    Value record(int depth, std::uint32_t& slots, bool stringsOnly) {
        // Loops only to pass over library records that precede the actual value. A break leaves
        // the switch and ends in the failure below it.
        for (;;) {
            RecordType t = recordType();
            switch (t) {
                case RecordType::BinaryLibrary:
                    if (stringsOnly) break;
                    library();
                    continue;
                case RecordType::ObjectNull:
                    return Value{};
                case RecordType::ObjectNullMultiple256:
                    slots = in_.u8();
                    // A zero count would make the caller store a value without moving on to the
                    // next slot.
                    if (slots == 0) in_.fail("empty null run");
                    return Value{};
                case RecordType::ObjectNullMultiple:
                    slots = in_.count("null count");
                    if (slots == 0) in_.fail("empty null run");
                    return Value{};
                case RecordType::MemberReference:
                    // The payload carries the raw id, its sign bits kept by the cast, until
                    // resolveReferences turns it back and looks it up.
                    return Value{ValueKind::PendingRef, PrimitiveType::None, 0,
                                 static_cast<std::uint32_t>(in_.i32())};
                case RecordType::MemberPrimitiveTyped:
                    if (stringsOnly) break;
                    // Here the primitive type precedes the value in the stream, unlike a typed
                    // member, whose type comes from the class.
                    return primitiveValue(primitiveType());
                case RecordType::BinaryObjectString:
                    return objectValue(referenceable(t, depth + 1));
                default:
                    if (stringsOnly || (!isClassRecord(t) && !isArrayRecord(t))) break;
                    return objectValue(referenceable(t, depth + 1));
            }
            in_.fail("unexpected record type " + std::to_string(static_cast<int>(t)) +
                     (stringsOnly ? " in a string array" : " in a member"));
        }
    }

    static Value objectValue(std::uint32_t index) {
        return Value{ValueKind::Object, PrimitiveType::None, 0, index};
    }

    // A raw primitive: its bytes stay in the input.
    Value primitiveValue(PrimitiveType p) {
        std::uint32_t at;
        if (int size = fixedSize(p)) {
            at = in_.skip(static_cast<std::size_t>(size));
        } else {
            // The start must be noted before skipping, as the size is known only from the bytes
            // themselves.
            at = static_cast<std::uint32_t>(in_.offset());
            skipPrimitive(p);
        }
        return Value{ValueKind::Primitive, p, 0, at};
    }

    // Moves past one primitive and checks its form without keeping it.
    void skipPrimitive(PrimitiveType p) {
        if (int size = fixedSize(p)) {
            in_.skip(static_cast<std::size_t>(size));
        } else if (p == PrimitiveType::Decimal) {
            in_.lengthPrefixedString();
        } else {  // Char: one UTF-8 sequence
            std::uint8_t lead = in_.u8();
            // The lead byte gives the number of continuation bytes: 0x41 has none, 0xc3 one, 0xe2
            // two and 0xf0 three. Bytes from 0x80 to 0xbf cannot start a sequence and yield -1;
            // those from 0xf8 up are refused below.
            int extra = lead < 0x80    ? 0
                        : lead >= 0xf0 ? 3
                        : lead >= 0xe0 ? 2
                        : lead >= 0xc0 ? 1
                                       : -1;
            if (extra < 0 || lead >= 0xf8) in_.fail("invalid character");
            for (int k = 0; k < extra; ++k)
                if ((in_.u8() & 0xc0) != 0x80) in_.fail("invalid character");
        }
    }

    // Records the array as a byte range of the input, with no entries in values_. The info
    // argument is an index into arrays_, or kNone for the plain single-dimension record.
    std::uint32_t primitiveArray(std::int32_t id, std::uint32_t length, PrimitiveType p,
                                 std::uint32_t info) {
        std::uint32_t index = newObject(ObjectKind::PrimitiveArray, id);
        std::size_t begin = in_.offset();
        if (int size = fixedSize(p)) {
            // Multiplied in 64 bits: 2^30 elements of 8 bytes make 2^33, which would wrap to 0 in
            // 32 bits and pass the check.
            std::uint64_t total =
                static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(size);
            if (total > in_.remaining()) in_.fail("array longer than the stream");
            in_.skip(static_cast<std::size_t>(total));
        } else {
            // Elements of variable size take at least one byte each, so this refuses impossible
            // lengths before the loop.
            if (length > in_.remaining()) in_.fail("array longer than the stream");
            for (std::uint32_t i = 0; i < length; ++i) skipPrimitive(p);
        }
        ObjectEntry& o = d_.objects_[index];
        o.primitive = p;
        o.elementType = BinaryType::Primitive;
        // The slice is measured in bytes and length in elements: three 4-byte values give 12 and
        // 3.
        o.data = Slice{static_cast<std::uint32_t>(begin),
                       static_cast<std::uint32_t>(in_.offset() - begin)};
        o.length = length;
        o.arrayInfo = info;
        return index;
    }

    // Reads the general array form, with any rank up to 32, optional lower bounds and any element
    // type. The elements are then handled as one flat sequence of total entries.
    std::uint32_t binaryArray(int depth) {
        std::int32_t id = in_.i32();
        auto type = static_cast<BinaryArrayType>(in_.u8());
        if (static_cast<int>(type) > 5) in_.fail("invalid array type");
        std::uint32_t rank = in_.count("array rank");
        if (rank == 0 || rank > 32) in_.fail("invalid array rank");
        ArrayInfo info;
        info.type = type;
        info.rank = rank;
        // From here dims_ receives the rank lengths and then the rank lower bounds. It is filled
        // before any element is read, so nested arrays cannot get in between.
        info.dimsBegin = static_cast<std::uint32_t>(d_.dims_.size());
        std::uint64_t total = 1;
        for (std::uint32_t i = 0; i < rank; ++i) {
            std::uint32_t n = in_.count("array length");
            d_.dims_.push_back(static_cast<std::int32_t>(n));
            total *= n;
            // Checked after each factor, which keeps the next product within 64 bits. A zero
            // length makes the total 0.
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                in_.fail("array too large");
        }
        bool offsets = type == BinaryArrayType::SingleOffset ||
                       type == BinaryArrayType::JaggedOffset ||
                       type == BinaryArrayType::RectangularOffset;
        // Zeros are stored when the stream has no lower bounds, so the layout is the same for
        // every kind: a 2 by 3 array without them gives 2, 3, 0, 0.
        for (std::uint32_t i = 0; i < rank; ++i) d_.dims_.push_back(offsets ? in_.i32() : 0);
        auto element = static_cast<BinaryType>(in_.u8());
        if (static_cast<int>(element) > 7) in_.fail("invalid element type");
        // A temporary that lets typeInfo read the element type just as it reads a member type.
        MemberDesc elementInfo;
        typeInfo(element, elementInfo);
        info.elementTypeName = elementInfo.typeName;
        info.elementLibraryId = elementInfo.libraryId;
        auto infoIndex = static_cast<std::uint32_t>(d_.arrays_.size());
        d_.arrays_.push_back(info);
        auto length = static_cast<std::uint32_t>(total);
        if (element == BinaryType::Primitive)
            return primitiveArray(id, length, elementInfo.primitive, infoIndex);
        std::uint32_t index = newObject(ObjectKind::ElementArray, id);
        d_.objects_[index].elementType = element;
        d_.objects_[index].arrayInfo = infoIndex;
        elements(index, length, element == BinaryType::String, depth);
        return index;
    }

    // A single pass is enough, since all values are committed by now and a reference becomes just
    // an index. Objects that refer to each other in a cycle therefore need no special care.
    void resolveReferences() {
        for (Value& v : d_.values_) {
            if (v.kind != ValueKind::PendingRef) continue;
            auto id = static_cast<std::int32_t>(v.payload);
            std::uint32_t index = objectIds_.find(id);
            if (index == IdTable::kMissing)
                throw FormatError("reference to missing object " + std::to_string(id));
            v = objectValue(index);
        }
    }

    Document& d_;
    ByteReader in_;
    // These map ids to positions in objects_, classes_ and libraries_. Classes are keyed by the id
    // of the object that described them. Library ids have a table of their own, so one may equal
    // an object id.
    IdTable objectIds_, classIds_, libraryIds_;
    // Used as a stack across the recursion; it is empty again after each top-level record.
    std::vector<Value> scratch_;
};

Document Document::parse(std::string_view bytes) {
    // Keeps every input offset within the 32-bit fields that store it.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw FormatError("stream too large");
    Document doc;
    doc.bytes_ = bytes;
    doc.budget_ = bytes.size() * 16 + (1u << 20);
    // Record-heavy streams hold about an object per 32 bytes and a value per
    // 4; starting near that saves most reallocation. Capped, since picture
    // bytes hold neither.
    doc.objects_.reserve(std::min<std::size_t>(bytes.size() / 32, 1 << 12) + 8);
    doc.values_.reserve(std::min<std::size_t>(bytes.size() / 4, 1 << 15) + 8);
    Parser(doc, bytes).run();
    return doc;
}

}  // namespace eng::nrbf
