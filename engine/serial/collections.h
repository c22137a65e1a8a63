#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/document.h"
#include "engine/serial/net_dictionary.h"
#include "engine/serial/net_list.h"
#include "engine/serial/system_types.h"
#include "engine/serial/writer.h"

// Reading and writing the platform's generic list and hash map in their
// standard serialised forms.
namespace eng::nrbf {

namespace detail {
struct ListParts {
    std::optional<ArrayView> items;
    std::int32_t size;
    std::int32_t version;
    std::int32_t capacity;
};
ListParts listParts(const Node& node);
}  // namespace detail

// A List`1 object; only its first _size elements are read.
template <class T, class ReadItem>
NetList<T> readList(const Node& node, ReadItem&& readItem) {
    detail::ListParts p = detail::listParts(node);
    node.document().charge(static_cast<std::size_t>(p.size) * sizeof(T));
    std::vector<T> items;
    items.reserve(static_cast<std::size_t>(p.size));
    for (std::int32_t i = 0; i < p.size; ++i) items.push_back(readItem(p.items->element(i)));
    return NetList<T>::restore(std::move(items), p.capacity, p.version);
}

// A List`1 of a primitive type, copied in one piece.
template <class T>
NetList<T> readPrimitiveList(const Node& node) {
    detail::ListParts p = detail::listParts(node);
    std::vector<T> items;
    if (p.items) p.items->copyTo(items, static_cast<std::size_t>(p.size));
    return NetList<T>::restore(std::move(items), p.capacity, p.version);
}

// A Dictionary`2 object. Duplicate keys are an error, as on the platform.
template <class K, class V, class ReadKey, class ReadValue>
NetDictionary<K, V> readDictionary(const Node& node, ReadKey&& readKey, ReadValue&& readValue) {
    ClassView c = node.asClass();
    c.expectPrefix(kDictionaryPrefix);
    auto version = c.member("Version").as<std::int32_t>();
    c.member("Comparer");
    auto hashSize = c.member("HashSize").as<std::int32_t>();
    if (hashSize < 0) throw FormatError(std::string(c.name()) + ": negative HashSize");
    std::vector<typename NetDictionary<K, V>::Entry> entries;
    // Like the platform, a map without buckets ignores any pairs.
    if (hashSize > 0) {
        auto pairs = c.member("KeyValuePairs").asNullableArray();
        if (!pairs) throw FormatError(std::string(c.name()) + ": KeyValuePairs missing");
        node.document().charge(pairs->length() * sizeof(entries[0]));
        entries.reserve(pairs->length());
        for (std::size_t i = 0; i < pairs->length(); ++i) {
            ClassView pair = pairs->element(i).asClass();
            pair.expectPrefix(kKeyValuePairPrefix);
            K key = readKey(pair.member("key"));
            entries.emplace_back(std::move(key), readValue(pair.member("value")));
        }
    }
    try {
        return NetDictionary<K, V>::restore(hashSize, version, std::move(entries));
    } catch (const std::invalid_argument& e) {
        throw FormatError(std::string(c.name()) + ": " + e.what());
    }
}

// Writes a List`1 of a primitive type as the object with this id.
template <class T>
void writePrimitiveList(Writer& w, std::int32_t id, const ClassShape& shape,
                        const NetList<T>& list) {
    w.classObject(id, shape, [&list](MemberWriter& m) {
        m.reference([&list](Writer& w, std::int32_t items) {
            w.primitiveArray<T>(items, std::span<const T>(list.items()),
                                static_cast<std::size_t>(list.capacity()));
        });
        m.primitive<std::int32_t>(static_cast<std::int32_t>(list.size()));
        m.primitive<std::int32_t>(list.version());
    });
}

// Writes a List`1 of value-type records; writeItem(ElementWriter&, const T*)
// gets null for the unused capacity, which holds default values.
template <class T, class WriteItem>
void writeRecordList(Writer& w, std::int32_t id, const ClassShape& shape, const TypeRef& element,
                     const NetList<T>& list, WriteItem writeItem) {
    w.classObject(id, shape, [&list, &element, writeItem](MemberWriter& m) {
        m.reference([&list, &element, writeItem](Writer& w, std::int32_t items) {
            auto capacity = static_cast<std::size_t>(list.capacity());
            w.classArray(items, element.name, element.isSystem() ? "" : element.library, capacity,
                         [&](ElementWriter& e) {
                             for (std::size_t i = 0; i < capacity; ++i)
                                 writeItem(e, i < list.size() ? &list[i] : nullptr);
                         });
        });
        m.primitive<std::int32_t>(static_cast<std::int32_t>(list.size()));
        m.primitive<std::int32_t>(list.version());
    });
}

// Writes a Dictionary`2; writeKey and writeValue write the pair's two members.
template <class K, class V, class WriteKey, class WriteValue>
void writeDictionary(Writer& w, std::int32_t id, const DictionaryShapes& s,
                     const NetDictionary<K, V>& map, WriteKey writeKey, WriteValue writeValue) {
    bool hasPairs = map.hashSize() != 0;
    w.classObject(id, hasPairs ? s.dictionary : s.unused, [&, hasPairs](MemberWriter& m) {
        m.primitive<std::int32_t>(map.version());
        m.reference([&s](Writer& w, std::int32_t comparer) {
            w.classObject(comparer, s.comparer, [](MemberWriter&) {});
        });
        m.primitive<std::int32_t>(map.hashSize());
        if (!hasPairs) return;
        m.reference([&s, &map, writeKey, writeValue](Writer& w, std::int32_t pairs) {
            w.classArray(pairs, s.pair.name, "", map.size(), [&](ElementWriter& e) {
                map.forEach([&](const K& key, const V& value) {
                    e.inlineClass(s.pairShape, [&](MemberWriter& pm) {
                        writeKey(pm, key);
                        writeValue(pm, value);
                    });
                });
            });
        });
    });
}

}  // namespace eng::nrbf
