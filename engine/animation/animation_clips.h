#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

#include "engine/animation/animation_clip.h"

namespace eng {

struct AnimationClipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Clips by resource path from assets/animations/ ("Stickman/005 Sit Down" is
// assets/animations/Stickman/005 Sit Down.json):
//   { "name": "005 Sit Down",            (default: the last part of the path)
//     "wrapMode": "ClampForever",        (or "Loop", "PingPong")
//     "curves": [ { "path": "Hips/Chest", "property": "localEulerAngles.z",
//                   "keys": [[0, 0], [0.5, -30]] } ],  (keys as curve fields take them)
//     "events": [ { "time": 0.2, "function": "PushY", "float": 2, "int": 0,
//                   "string": "" } ] }
// A missing or malformed clip is logged once and reads as none.
class AnimationClips {
  public:
    static std::shared_ptr<const AnimationClip> load(const std::string& resourcePath);
    // Throws AnimationClipError naming the fault.
    static AnimationClip fromJson(const nlohmann::json& node, const std::string& defaultName);

    static void setDirectory(std::filesystem::path dir);
    static const std::filesystem::path& directory();
    static void clearCache();
};

// The last part of a resource path ("Stickman/Stand" gives "Stand").
std::string resourceName(const std::string& resourcePath);
// A path under an assets folder: not absolute, no "..", no backslashes.
bool isResourcePath(const std::string& path);

}  // namespace eng
