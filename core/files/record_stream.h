#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/files/record_traits.h"
#include "engine/serial/collections.h"
#include "engine/serial/document.h"
#include "engine/serial/writer.h"

// Records to and from binary streams, through their one list of fields.
//
// Reading: a null string reads as empty and a null byte array as no bytes;
// every other null where the field is not optional is an error.
namespace Quillmoor {

namespace detail {
namespace nrbf = eng::nrbf;

template <class T>
void writeValue(nrbf::MemberWriter& m, const T& v);

template <Record R>
void writeFields(nrbf::MemberWriter& m, const R& r) {
    auto visit = [&m](std::string_view, const auto& field) { writeValue(m, field); };
    R::fields(r, visit);
}

// What an unused slot of a list of R holds: the all-zero value, nulls for references.
template <Record R>
void writeDefaultFields(nrbf::MemberWriter& m) {
    auto visit = [&m](std::string_view, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (kIsPrimitive<T>)
            m.primitive(T{});
        else if constexpr (Record<T>)
            m.inlineClass(shapeOf<T>(),
                          [](nrbf::MemberWriter& inner) { writeDefaultFields<T>(inner); });
        else
            m.null();
    };
    static const R sample{};
    R::fields(sample, visit);
}

template <class T>
void writeValue(nrbf::MemberWriter& m, const T& v) {
    if constexpr (IsOptional<T>::value) {
        if (v)
            writeValue(m, *v);
        else
            m.null();
    } else if constexpr (kIsPrimitive<T>) {
        m.primitive(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        m.string(v);
    } else if constexpr (Record<T>) {
        m.inlineClass(shapeOf<T>(), [&v](nrbf::MemberWriter& inner) { writeFields(inner, v); });
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (kIsPrimitive<E>) {
            m.reference([&v](nrbf::Writer& w, std::int32_t id) {
                w.primitiveArray<E>(id, std::span<const E>(v));
            });
        } else {
            m.reference([&v](nrbf::Writer& w, std::int32_t id) {
                w.classArray(id, E::kClassName, kRecordLibrary, v.size(),
                             [&v](nrbf::ElementWriter& e) {
                                 for (const E& r : v)
                                     e.inlineClass(shapeOf<E>(), [&r](nrbf::MemberWriter& inner) {
                                         writeFields(inner, r);
                                     });
                             });
            });
        }
    } else if constexpr (IsNetList<T>::value) {
        using E = typename T::value_type;
        m.reference([&v](nrbf::Writer& w, std::int32_t id) {
            if constexpr (kIsPrimitive<E>) {
                nrbf::writePrimitiveList(w, id, listShapeOf<E>(), v);
            } else {
                static const nrbf::TypeRef element = typeRefOf<E>();
                nrbf::writeRecordList(
                    w, id, listShapeOf<E>(), element, v, [](nrbf::ElementWriter& e, const E* r) {
                        e.inlineClass(shapeOf<E>(), [r](nrbf::MemberWriter& inner) {
                            if (r)
                                writeFields(inner, *r);
                            else
                                writeDefaultFields<E>(inner);
                        });
                    });
            }
        });
    } else if constexpr (IsNetDictionary<T>::value) {
        using K = typename T::Entry::first_type;
        using V = typename T::Entry::second_type;
        m.reference([&v](nrbf::Writer& w, std::int32_t id) {
            nrbf::writeDictionary(
                w, id, dictionaryShapesOf<K, V>(), v,
                [](nrbf::MemberWriter& pm, const K& key) { writeValue(pm, key); },
                [](nrbf::MemberWriter& pm, const V& value) { writeValue(pm, value); });
        });
    }
}

template <class T>
void readInto(const nrbf::Node& n, T& out);

template <class T>
T readValue(const nrbf::Node& n) {
    T v{};
    readInto(n, v);
    return v;
}

// The class and field names a record is read by.
template <Record R>
const nrbf::MemberNames& fieldNames() {
    static const nrbf::MemberNames names = [] {
        std::vector<std::string_view> list;
        auto visit = [&list](std::string_view name, const auto&) { list.push_back(name); };
        const R sample{};
        R::fields(sample, visit);
        return nrbf::MemberNames(R::kClassName, std::move(list));
    }();
    return names;
}

// Reads the members of c, which must be bound to fieldNames<R>(), in place.
template <Record R>
void readFields(const nrbf::ClassView& c, R& r) {
    std::size_t i = 0;
    auto visit = [&c, &i](std::string_view, auto& field) { readInto(c.boundMember(i++), field); };
    R::fields(r, visit);
}

template <class T>
void readInto(const nrbf::Node& n, T& out) {
    if constexpr (IsOptional<T>::value) {
        if (n.isNull()) {
            out.reset();
        } else {
            if (!out) out.emplace();
            readInto(n, *out);
        }
    } else if constexpr (kIsPrimitive<T>) {
        out = n.as<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = n.asNullableString().value_or(std::string_view{});
    } else if constexpr (Record<T>) {
        nrbf::ClassView c = n.asClass();
        c.bind(fieldNames<T>());
        readFields(c, out);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, std::uint8_t>) {
            out.clear();
            if (n.isNull()) return;
            auto bytes = n.asArray().bytes();
            out.assign(bytes.begin(), bytes.end());
        } else if constexpr (kIsPrimitive<E>) {
            n.asArray().copyTo(out);
        } else {
            nrbf::ArrayView a = n.asArray();
            n.document().charge(a.length() * sizeof(E));
            out.clear();
            out.resize(a.length());
            for (std::size_t i = 0; i < a.length(); ++i) readInto(a.element(i), out[i]);
        }
    } else if constexpr (IsNetList<T>::value) {
        using E = typename T::value_type;
        if constexpr (kIsPrimitive<E>)
            out = nrbf::readPrimitiveList<E>(n);
        else
            out = nrbf::readList<E>(n, [](const nrbf::Node& e) { return readValue<E>(e); });
    } else if constexpr (IsNetDictionary<T>::value) {
        using K = typename T::Entry::first_type;
        using V = typename T::Entry::second_type;
        out = nrbf::readDictionary<K, V>(
            n, [](const nrbf::Node& k) { return readValue<K>(k); },
            [](const nrbf::Node& v) { return readValue<V>(v); });
    }
}
}  // namespace detail

// The stream of one record as its root object.
template <Record R>
std::string writeRecordStream(const R& root) {
    eng::nrbf::Writer w;
    w.classObject(eng::nrbf::Writer::kRootId, shapeOf<R>(),
                  [&root](eng::nrbf::MemberWriter& m) { detail::writeFields(m, root); });
    return w.finish();
}

// The record at the root of a parsed stream; throws eng::nrbf::FormatError.
template <Record R>
R readRecordStream(const eng::nrbf::Document& doc) {
    return detail::readValue<R>(doc.root());
}

template <Record R>
R readRecordStream(std::string_view bytes) {
    return readRecordStream<R>(eng::nrbf::Document::parse(bytes));
}

}  // namespace Quillmoor
