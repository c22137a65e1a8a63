#pragma once
#include <cstdint>
#include <stdexcept>
#include <string_view>

// Enumerations of the .NET binary object stream (MS-NRBF).
namespace eng::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,  // not a primitive; never written
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Thrown for any stream that does not follow the format or does not hold what
// the caller asked for.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Bytes of one value by type code; 0 for Char and Decimal (variable) and for
// codes that are not value types (-1).
inline constexpr signed char kPrimitiveSizes[19] = {-1, 1, 1, 0, -1, 0, 8, 2,  4, 8,
                                                    1,  4, 8, 8, 2,  4, 8, -1, -1};
}  // namespace detail

// A type that can be a primitive value (not None, Null, String or the unused 4).
inline bool isValuePrimitive(PrimitiveType type) {
    auto v = static_cast<unsigned>(type);
    return v < 19 && detail::kPrimitiveSizes[v] >= 0;
}
// Bytes of one value, or 0 for the variable-length Char and Decimal.
inline int fixedSize(PrimitiveType type) {
    auto v = static_cast<unsigned>(type);
    return v < 19 && detail::kPrimitiveSizes[v] > 0 ? detail::kPrimitiveSizes[v] : 0;
}
// "Single", "Int32"...; "?" for anything else.
std::string_view primitiveName(PrimitiveType type);
// "System.Single", "System.Int32"...
std::string_view systemTypeName(PrimitiveType type);

template <class T>
struct PrimitiveOf;
template <>
struct PrimitiveOf<bool> {
    static constexpr PrimitiveType value = PrimitiveType::Boolean;
};
template <>
struct PrimitiveOf<std::uint8_t> {
    static constexpr PrimitiveType value = PrimitiveType::Byte;
};
template <>
struct PrimitiveOf<std::int8_t> {
    static constexpr PrimitiveType value = PrimitiveType::SByte;
};
template <>
struct PrimitiveOf<std::int16_t> {
    static constexpr PrimitiveType value = PrimitiveType::Int16;
};
template <>
struct PrimitiveOf<std::uint16_t> {
    static constexpr PrimitiveType value = PrimitiveType::UInt16;
};
template <>
struct PrimitiveOf<std::int32_t> {
    static constexpr PrimitiveType value = PrimitiveType::Int32;
};
template <>
struct PrimitiveOf<std::uint32_t> {
    static constexpr PrimitiveType value = PrimitiveType::UInt32;
};
template <>
struct PrimitiveOf<std::int64_t> {
    static constexpr PrimitiveType value = PrimitiveType::Int64;
};
template <>
struct PrimitiveOf<std::uint64_t> {
    static constexpr PrimitiveType value = PrimitiveType::UInt64;
};
template <>
struct PrimitiveOf<float> {
    static constexpr PrimitiveType value = PrimitiveType::Single;
};
template <>
struct PrimitiveOf<double> {
    static constexpr PrimitiveType value = PrimitiveType::Double;
};
template <class T>
inline constexpr PrimitiveType primitiveOf = PrimitiveOf<T>::value;

}  // namespace eng::nrbf
