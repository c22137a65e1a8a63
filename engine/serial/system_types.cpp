/*
 * Builds the type names and member layouts that describe the platform's generic list and
 * dictionary in a stream. A TypeRef for the element, key or value goes in: genericName writes it
 * into the full type name, and asMember or asArrayMember turns it into a member type of the shape.
 * Results depend only on the arguments.
 */
#include "engine/serial/system_types.h"

namespace eng::nrbf {

TypeRef TypeRef::of(PrimitiveType p) {
    return {std::string(systemTypeName(p)), std::string(kCoreLibrary), p};
}

TypeRef TypeRef::string() {
    return {"System.String", std::string(kCoreLibrary)};
}

// The tests run from special to general: String and Object are system types too, so they must be
// matched before the plain system class.
MemberType TypeRef::asMember() const {
    if (primitive != PrimitiveType::None) return MemberType::ofPrimitive(primitive);
    if (isSystem() && name == "System.String") return MemberType::ofString();
    if (isSystem() && name == "System.Object") return MemberType::ofObject();
    if (isSystem()) return MemberType::ofSystemClass(name);
    return MemberType::ofClass(name, library);
}

MemberType TypeRef::asArrayMember() const {
    if (primitive != PrimitiveType::None) return MemberType::ofPrimitiveArray(primitive);
    if (isSystem() && name == "System.String") return MemberType::ofStringArray();
    if (isSystem() && name == "System.Object") return MemberType::ofObjectArray();
    // Arrays of other classes have no kind of their own and are named as a class with [] appended,
    // still in the element's library.
    if (isSystem()) return MemberType::ofSystemClass(name + "[]");
    return MemberType::ofClass(name + "[]", library);
}

std::string genericName(std::string_view definition, const TypeRef& a) {
    return std::string(definition) + "[[" + a.qualified() + "]]";
}

// Each argument keeps its own brackets because its qualified name contains commas itself.
std::string genericName(std::string_view definition, const TypeRef& a, const TypeRef& b) {
    return std::string(definition) + "[[" + a.qualified() + "],[" + b.qualified() + "]]";
}

TypeRef listType(const TypeRef& element) {
    return TypeRef::systemClass(genericName(kListPrefix, element));
}

ClassShape listShape(const TypeRef& element) {
    MemberType int32 = MemberType::ofPrimitive(PrimitiveType::Int32);
    return {listType(element).name,
            "",
            {{"_items", element.asArrayMember()}, {"_size", int32}, {"_version", int32}}};
}

std::string defaultComparerName(const TypeRef& key, bool keyIsEquatable) {
    // Must come first, since Byte is also a primitive and would otherwise get the generic
    // comparer.
    if (key.primitive == PrimitiveType::Byte)
        return "System.Collections.Generic.ByteEqualityComparer";
    bool equatable = keyIsEquatable || key.primitive != PrimitiveType::None ||
                     (key.isSystem() && key.name == "System.String");
    return genericName(equatable ? "System.Collections.Generic.GenericEqualityComparer`1"
                                 : "System.Collections.Generic.ObjectEqualityComparer`1",
                       key);
}

DictionaryShapes dictionaryShapes(const TypeRef& key, const TypeRef& value) {
    DictionaryShapes s;
    s.pair = TypeRef::systemClass(genericName(kKeyValuePairPrefix, key, value));
    s.comparer = {defaultComparerName(key), "", {}};
    s.pairShape = {s.pair.name, "", {{"key", key.asMember()}, {"value", value.asMember()}}};
    MemberType int32 = MemberType::ofPrimitive(PrimitiveType::Int32);
    s.unused = {genericName(kDictionaryPrefix, key, value),
                "",
                {{"Version", int32},
                 {"Comparer", MemberType::ofSystemClass(s.comparer.name)},
                 {"HashSize", int32}}};
    // Copied before the pairs are added, so both shapes share the first three members in the same
    // order.
    s.dictionary = s.unused;
    s.dictionary.members.push_back({"KeyValuePairs", s.pair.asArrayMember()});
    return s;
}

}  // namespace eng::nrbf
