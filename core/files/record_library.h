#pragma once
#include <string_view>

namespace Quillmoor {

// The library our own record classes are written under in binary streams.
inline constexpr std::string_view kRecordLibrary =
    "Quillmoor, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace Quillmoor
