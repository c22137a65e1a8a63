#include "engine/snapshot/value_bytes.h"

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/snapshot/object_numbering.h"

namespace eng {

using Json = nlohmann::json;

namespace {

struct NameLists {
    std::vector<std::span<const char* const>> lists;
    std::map<const char* const*, std::uint32_t> ids;
};
NameLists& nameLists() {
    static NameLists lists;
    return lists;
}

// How a reference written through JSON is marked until json() writes it.
Json identityMark(const Identity& id) {
    return {{"$id", Json::array({id.root, id.object, id.component})}};
}

}  // namespace

std::uint32_t internNames(std::span<const char* const> names) {
    NameLists& n = nameLists();
    auto [it, fresh] = n.ids.emplace(names.data(), static_cast<std::uint32_t>(n.lists.size()));
    if (fresh) n.lists.push_back(names);
    return it->second;
}

std::span<const char* const> internedNames(std::uint32_t id) {
    const NameLists& n = nameLists();
    if (id >= n.lists.size()) throw SnapshotError("an unknown list of names");
    return n.lists[id];
}

// --- writing ----------------------------------------------------------------

ValueWriter::ValueWriter(const ObjectNumbering* numbering, std::uint32_t root, std::size_t expected)
    : numbering_(numbering), root_(root) {
    grow(expected);
    context_.identify = [numbering](const Object& target) -> Json {
        if (const Identity* id = numbering ? numbering->find(target) : nullptr)
            return identityMark(*id);
        if (auto* obj = dynamic_cast<const GameObject*>(&target)) return obj->path();
        if (auto* c = dynamic_cast<const Component*>(&target)) return c->gameObject().path();
        return nullptr;
    };
}

void ValueWriter::grow(std::size_t n) {
    std::size_t capacity = std::max(2 * capacity_, used_ + n + 256);
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_) std::memcpy(bigger.get(), buffer_.get(), used_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
}

// Outside the snapshot: by path, as JSON writes it.
void ValueWriter::referenceOutside(const Object* target) {
    if (auto* obj = dynamic_cast<const GameObject*>(target)) return text(obj->path());
    if (auto* c = dynamic_cast<const Component*>(target)) return text(c->gameObject().path());
    null();
}

void ValueWriter::json(const nlohmann::json& j) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return boolean(j.get<bool>());
        case Json::value_t::number_integer:
            return integer(j.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return unsignedInteger(j.get<std::uint64_t>());
        case Json::value_t::number_float:
            return number(j.get<double>());
        case Json::value_t::string:
            return text(j.get_ref<const std::string&>());
        case Json::value_t::array:
            list(j.size());
            for (const auto& e : j) json(e);
            return;
        case Json::value_t::object: {
            if (j.size() == 1 && j.contains("$id") && j["$id"].is_array() && j["$id"].size() == 3) {
                const auto& id = j["$id"];
                return identity({id[0].get<std::uint32_t>(), id[1].get<std::uint32_t>(),
                                 id[2].get<std::int32_t>()});
            }
            tag(ValueTag::Map);
            varint(j.size());
            for (const auto& [key, value] : j.items()) {
                rawText(key);
                json(value);
            }
            return;
        }
        default:
            return null();
    }
}

// --- reading ----------------------------------------------------------------

ValueReader::ValueReader(std::string_view bytes, std::span<const std::size_t> rootStarts,
                         std::uint32_t root)
    : bytes_(bytes), rootStarts_(rootStarts), root_(root) {}

void ValueReader::fail(const std::string& why) const {
    throw SnapshotError("a damaged snapshot: " + why + " at byte " + std::to_string(pos_));
}

void ValueReader::mismatch(const char* expected) const {
    fail(std::string("expected ") + expected);
}

bool ValueReader::boolean() {
    switch (tag()) {
        case ValueTag::False:
            return false;
        case ValueTag::True:
            return true;
        default:
            mismatch("true or false");
    }
}

double ValueReader::number() {
    switch (tag()) {
        case ValueTag::Float:
            return rawFloat();
        case ValueTag::Double: {
            need(8);
            double d;
            std::memcpy(&d, bytes_.data() + pos_, 8);
            pos_ += 8;
            return d;
        }
        case ValueTag::Int: {
            std::uint64_t z = varint();
            return static_cast<double>(static_cast<std::int64_t>(z >> 1) ^
                                       -static_cast<std::int64_t>(z & 1));
        }
        case ValueTag::UInt:
            return static_cast<double>(varint());
        default:
            mismatch("a number");
    }
}

std::int64_t ValueReader::integer() {
    switch (tag()) {
        case ValueTag::Int: {
            std::uint64_t z = varint();
            return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        }
        case ValueTag::UInt:
            return static_cast<std::int64_t>(varint());
        default:
            mismatch("a whole number");
    }
}

std::string_view ValueReader::text() {
    expect(ValueTag::Text, "a text");
    return rawText();
}

std::size_t ValueReader::floats(float* out, std::size_t most, const char* what) {
    expect(ValueTag::Floats, what);
    std::size_t n = count();
    if (n > most) mismatch(what);
    need(4 * n);
    std::memcpy(out, bytes_.data() + pos_, 4 * n);
    pos_ += 4 * n;
    return n;
}

std::uint64_t ValueReader::enumValue() {
    expect(ValueTag::Enum, "a named value");
    varint();
    return varint();
}

std::size_t ValueReader::globalObject(std::uint64_t rootPlusOne, std::uint64_t object) const {
    std::uint64_t root = rootPlusOne == 0 ? root_ : rootPlusOne - 1;
    if (root >= rootStarts_.size()) fail("a reference to no root");
    return rootStarts_[root] + object;
}

Object* ValueReader::reference(std::string* path) {
    switch (tag()) {
        case ValueTag::Null:
            return nullptr;
        case ValueTag::Text:
            *path = std::string(rawText());
            return nullptr;
        case ValueTag::Ref: {
            std::uint64_t root = varint(), object = varint(), component = varint();
            if (!lookup) throw FieldError("references cannot be set here");
            return lookup->at(globalObject(root, object), static_cast<int>(component) - 1);
        }
        default:
            mismatch("a reference");
    }
}

void ValueReader::skipValue() {
    switch (tag()) {
        case ValueTag::Null:
        case ValueTag::False:
        case ValueTag::True:
            return;
        case ValueTag::Int:
        case ValueTag::UInt:
            varint();
            return;
        case ValueTag::Float:
            need(4);
            pos_ += 4;
            return;
        case ValueTag::Double:
            need(8);
            pos_ += 8;
            return;
        case ValueTag::Text:
            rawText();
            return;
        case ValueTag::Floats: {
            std::size_t n = count();
            need(4 * n);
            pos_ += 4 * n;
            return;
        }
        case ValueTag::List:
            for (std::size_t i = count(); i > 0; --i) skipValue();
            return;
        case ValueTag::Map:
            for (std::size_t i = count(); i > 0; --i) {
                rawText();
                skipValue();
            }
            return;
        case ValueTag::Ref:
            varint();
            varint();
            varint();
            return;
        case ValueTag::Enum:
            varint();
            varint();
            return;
    }
}

Json ValueReader::json() {
    std::size_t at = pos_;
    switch (tag()) {
        case ValueTag::Null:
            return nullptr;
        case ValueTag::False:
            return false;
        case ValueTag::True:
            return true;
        case ValueTag::Int:
            pos_ = at;
            return integer();
        case ValueTag::UInt:
            return varint();
        case ValueTag::Float:
            return rawFloat();
        case ValueTag::Double:
            pos_ = at;
            return number();
        case ValueTag::Text:
            return std::string(rawText());
        case ValueTag::Floats: {
            std::size_t n = count();
            nlohmann::json a = Json::array();
            for (std::size_t i = 0; i < n; ++i) a.push_back(rawFloat());
            return a;
        }
        case ValueTag::List: {
            std::size_t n = count();
            nlohmann::json a = Json::array();
            for (std::size_t i = 0; i < n; ++i) a.push_back(json());
            return a;
        }
        case ValueTag::Map: {
            std::size_t n = count();
            nlohmann::json o = Json::object();
            for (std::size_t i = 0; i < n; ++i) {
                std::string key(rawText());
                o[key] = json();
            }
            return o;
        }
        case ValueTag::Ref: {
            std::uint64_t root = varint(), object = varint(), component = varint();
            std::size_t n = globalObject(root, object);
            nlohmann::json id = component == 0 ? Json::array({n}) : Json::array({n, component - 1});
            return {{"$id", std::move(id)}};
        }
        case ValueTag::Enum: {
            auto names = internedNames(static_cast<std::uint32_t>(varint()));
            std::uint64_t v = varint();
            return v < names.size() ? nlohmann::json(names[v]) : nlohmann::json(v);
        }
    }
    fail("an unknown value");
}

}  // namespace eng
