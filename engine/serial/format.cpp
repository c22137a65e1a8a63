/*
 * Turns primitive type codes into text, either as a bare name or with the "System." prefix. Both
 * functions are stateless switches that return views of string literals, so a result stays valid
 * for the whole run and can be kept without copying. They differ in more than the prefix: codes
 * without a case get different fallbacks, and Null has a name in only one of them.
 */
#include "engine/serial/format.h"

namespace eng::nrbf {

// The default label also keeps a compiler from warning about an enumerator without a case, so a
// new type code has to be added by hand here and in systemTypeName.
std::string_view primitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
        // Reached for None and for a raw byte cast to the enum that matches no enumerator, such as
        // 4 or 200.
        default:
            return "?";
    }
}

// None, Null and unlisted codes all come back as "System.Object", so the result alone can't tell a
// caller that the code was unknown.
std::string_view systemTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "System.Boolean";
        case PrimitiveType::Byte:
            return "System.Byte";
        case PrimitiveType::Char:
            return "System.Char";
        case PrimitiveType::Decimal:
            return "System.Decimal";
        case PrimitiveType::Double:
            return "System.Double";
        case PrimitiveType::Int16:
            return "System.Int16";
        case PrimitiveType::Int32:
            return "System.Int32";
        case PrimitiveType::Int64:
            return "System.Int64";
        case PrimitiveType::SByte:
            return "System.SByte";
        case PrimitiveType::Single:
            return "System.Single";
        case PrimitiveType::TimeSpan:
            return "System.TimeSpan";
        case PrimitiveType::DateTime:
            return "System.DateTime";
        case PrimitiveType::UInt16:
            return "System.UInt16";
        case PrimitiveType::UInt32:
            return "System.UInt32";
        case PrimitiveType::UInt64:
            return "System.UInt64";
        case PrimitiveType::String:
            return "System.String";
        default:
            return "System.Object";
    }
}

}  // namespace eng::nrbf
