#pragma once
#include <string>
#include <vector>

#include "engine/serial/format.h"

namespace eng::nrbf {

// The declared type of one member, as a class record with member types states it.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class

    static MemberType ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType ofString() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType ofObject() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static MemberType ofSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static MemberType ofClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static MemberType ofPrimitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }
    static MemberType ofObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}};
    }
    static MemberType ofStringArray() {
        return {BinaryType::StringArray, PrimitiveType::None, {}, {}};
    }

    bool operator==(const MemberType&) const = default;
};

struct MemberShape {
    std::string name;
    MemberType type;
    bool operator==(const MemberShape&) const = default;
};

// A class as the writer describes it: name, library (empty for the platform's
// own system classes) and members in stream order.
struct ClassShape {
    std::string name;
    std::string library;
    std::vector<MemberShape> members;

    bool isSystem() const { return library.empty(); }
    bool operator==(const ClassShape&) const = default;
};

}  // namespace eng::nrbf
