#pragma once
#include <string>
#include <string_view>

#include "engine/serial/class_shape.h"
#include "engine/serial/format.h"

// Names and shapes of the platform's (.NET Framework 4) own types as its
// serialiser writes them.
namespace eng::nrbf {

inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A type as it appears in a stream: its full name, its library and, for the
// built-in value types, which primitive it is.
struct TypeRef {
    std::string name;
    std::string library;
    PrimitiveType primitive = PrimitiveType::None;

    static TypeRef of(PrimitiveType p);
    static TypeRef string();
    static TypeRef systemClass(std::string name) {
        return {std::move(name), std::string(kCoreLibrary)};
    }
    static TypeRef userClass(std::string name, std::string library) {
        return {std::move(name), std::move(library)};
    }

    bool isSystem() const { return library == kCoreLibrary; }
    // "Name, Library", as generic arguments are written.
    std::string qualified() const { return name + ", " + library; }
    // The member type of a field of this type, and of an array of it.
    MemberType asMember() const;
    MemberType asArrayMember() const;
};

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
inline constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view kKeyValuePairPrefix = "System.Collections.Generic.KeyValuePair`2";

// "Definition[[arg, lib],[arg, lib]]".
std::string genericName(std::string_view definition, const TypeRef& a);
std::string genericName(std::string_view definition, const TypeRef& a, const TypeRef& b);

// List`1: _items (an array as long as the capacity), _size, _version.
TypeRef listType(const TypeRef& element);
ClassShape listShape(const TypeRef& element);

// Dictionary`2 with the default comparer of its key type: Version, Comparer,
// HashSize and, once it has held an entry, KeyValuePairs.
struct DictionaryShapes {
    TypeRef pair;           // KeyValuePair`2
    ClassShape dictionary;  // with KeyValuePairs
    ClassShape unused;      // a map that never held an entry has no KeyValuePairs
    ClassShape comparer;
    ClassShape pairShape;  // members key, value
};
DictionaryShapes dictionaryShapes(const TypeRef& key, const TypeRef& value);
// The class of EqualityComparer<T>.Default for a key type: the built-in types
// compare through IEquatable, Byte has its own, other classes through Object.
std::string defaultComparerName(const TypeRef& key, bool keyIsEquatable = false);

}  // namespace eng::nrbf
