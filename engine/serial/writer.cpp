#include "engine/serial/writer.h"

#include <algorithm>
#include <stdexcept>

namespace eng::nrbf {

// ---- MemberWriter

void MemberWriter::tooMany(const char* what) const {
    throw std::logic_error(shape_.name + ": more values than members (" + what + ")");
}

void MemberWriter::misfit(const char* what) const {
    throw std::logic_error(shape_.name + ": member " + (next_ - 1)->name + " cannot hold " + what);
}

void MemberWriter::done() const {
    if (next_ != end_)
        throw std::logic_error(shape_.name + ": " + std::to_string(next_ - shape_.members.data()) +
                               " of " + std::to_string(shape_.members.size()) + " members written");
}

void MemberWriter::string(std::string_view s) {
    const MemberType& t = next("a string");
    if (t.binary != BinaryType::String && t.binary != BinaryType::Object) misfit("a string");
    w_.stringValue(s);
}

void MemberWriter::nullableString(const std::optional<std::string>& s) {
    if (s)
        string(*s);
    else
        null();
}

void MemberWriter::null() {
    if (next("null").binary == BinaryType::Primitive) misfit("null");
    w_.nullRecord(1);
}

void MemberWriter::reference(DeferredObject object) {
    if (next("a reference").binary == BinaryType::Primitive) misfit("a reference");
    w_.reference(std::move(object));
}

// ---- ElementWriter

void ElementWriter::next(bool allowed, const char* what) {
    if (!allowed) throw std::logic_error(std::string("array elements cannot be ") + what);
    if (count_ >= length_) throw std::logic_error("more elements than the array's length");
    ++count_;
    flushNulls();
}

void ElementWriter::flushNulls() {
    if (pendingNulls_) w_.nullRecord(pendingNulls_);
    pendingNulls_ = 0;
}

void ElementWriter::done() {
    flushNulls();
    if (count_ != length_)
        throw std::logic_error(std::to_string(count_) + " of " + std::to_string(length_) +
                               " elements written");
}

void ElementWriter::null() {
    if (count_ >= length_) throw std::logic_error("more elements than the array's length");
    ++count_;
    ++pendingNulls_;
}

void ElementWriter::string(std::string_view s) {
    next(elements_ == BinaryType::String || elements_ == BinaryType::Object, "a string");
    w_.stringValue(s);
}

void ElementWriter::nullableString(const std::optional<std::string>& s) {
    if (s)
        string(*s);
    else
        null();
}

void ElementWriter::reference(DeferredObject object) {
    next(true, "a reference");
    w_.reference(std::move(object));
}

// ---- Writer

Writer::Writer() {
    out_.resize(4096);
    byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    int32(lookupId());  // the root
    int32(-1);          // no header object
    int32(1);
    int32(0);
}

std::string Writer::finish() {
    while (!queue_.empty()) {
        auto [id, object] = std::move(queue_.front());
        queue_.pop_front();
        object(*this, id);
    }
    byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    out_.resize(used_);
    return std::move(out_);
}

// Large arrays go in with one copy, not a zero-fill and a copy.
void Writer::bulk(const void* p, std::size_t n) {
    std::size_t need = used_ + n;
    // Some slack, so the records after a picture do not copy it again.
    if (out_.capacity() < need) out_.reserve(need + need / 8 + 4096);
    out_.resize(used_);
    out_.append(static_cast<const char*>(p), n);
    used_ = out_.size();
    out_.resize(out_.capacity());
}

void Writer::grow(std::size_t n) {
    out_.resize(std::max(out_.size() * 2, used_ + n));
}

void Writer::lengthPrefixed(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
        byte(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    byte(static_cast<std::uint8_t>(n));
    raw(s.data(), s.size());
}

std::int32_t Writer::library(const std::string& name) {
    for (auto& [known, id] : libraries_)
        if (known == name) return id;
    std::int32_t id = lookupId();
    libraries_.emplace_back(name, id);
    byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    int32(id);
    lengthPrefixed(name);
    return id;
}

void Writer::memberType(const MemberType& t) {
    switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            byte(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            lengthPrefixed(t.className);
            break;
        case BinaryType::Class:
            lengthPrefixed(t.className);
            int32(library(t.library));
            break;
        default:
            break;
    }
}

void Writer::beginClass(std::int32_t id, const ClassShape& shape) {
    for (const Described& d : described_)
        if (d.shape == &shape) return classWithId(id, d.id);

    // Libraries go out before the record that names them: the class's own,
    // then those of its members' types.
    std::int32_t own = shape.isSystem() ? 0 : library(shape.library);
    for (const MemberShape& m : shape.members)
        if (m.type.binary == BinaryType::Class) library(m.type.library);

    // Another shape of the same name is the same class when its members agree.
    for (const Described& d : described_)
        if (d.shape->name == shape.name) {
            if (*d.shape != shape) break;
            described_.push_back({&shape, d.id});
            return classWithId(id, d.id);
        }
    bool firstOfName = true;
    for (const Described& d : described_) firstOfName = firstOfName && d.shape->name != shape.name;
    if (firstOfName) described_.push_back({&shape, id});

    byte(static_cast<std::uint8_t>(shape.isSystem() ? RecordType::SystemClassWithMembersAndTypes
                                                    : RecordType::ClassWithMembersAndTypes));
    int32(id);
    lengthPrefixed(shape.name);
    int32(static_cast<std::int32_t>(shape.members.size()));
    for (const MemberShape& m : shape.members) lengthPrefixed(m.name);
    for (const MemberShape& m : shape.members) byte(static_cast<std::uint8_t>(m.type.binary));
    for (const MemberShape& m : shape.members) memberType(m.type);
    if (!shape.isSystem()) int32(own);
}

void Writer::classWithId(std::int32_t id, std::int32_t metadataId) {
    byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
    int32(id);
    int32(metadataId);
}

void Writer::beginClassArray(std::int32_t id, std::string_view elementClass,
                             std::string_view library, std::size_t length) {
    std::int32_t lib = library.empty() ? 0 : this->library(std::string(library));
    byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    int32(id);
    byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    int32(1);
    int32(static_cast<std::int32_t>(length));
    byte(static_cast<std::uint8_t>(library.empty() ? BinaryType::SystemClass : BinaryType::Class));
    lengthPrefixed(elementClass);
    if (!library.empty()) int32(lib);
}

void Writer::beginSingleArray(RecordType type, std::int32_t id, std::size_t length) {
    byte(static_cast<std::uint8_t>(type));
    int32(id);
    int32(static_cast<std::int32_t>(length));
}

void Writer::primitiveArrayBytes(std::int32_t id, PrimitiveType type, const void* data,
                                 std::size_t count, std::size_t size, std::size_t length) {
    if (count > length) throw std::logic_error("more values than the array's length");
    byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    int32(id);
    int32(static_cast<std::int32_t>(length));
    byte(static_cast<std::uint8_t>(type));
    if (count) raw(data, count * size);
    std::memset(room((length - count) * size), 0, (length - count) * size);
}

void Writer::stringValue(std::string_view s) {
    auto [it, isNew] = strings_.try_emplace(std::string(s), 0);
    if (isNew) {
        it->second = lookupId();
        byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        int32(it->second);
        lengthPrefixed(s);
        return;
    }
    // The platform spends an id on every lookup except a repeat of the last one.
    if (lastLookup_ != it->second) {
        ++nextId_;
        lastLookup_ = it->second;
    }
    byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    int32(it->second);
}

void Writer::reference(DeferredObject object) {
    std::int32_t id = lookupId();
    byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    int32(id);
    queue_.emplace_back(id, std::move(object));
}

void Writer::nullRecord(std::uint32_t count) {
    if (count == 1) {
        byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        byte(static_cast<std::uint8_t>(count));
    } else {
        byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        int32(static_cast<std::int32_t>(count));
    }
}

}  // namespace eng::nrbf
