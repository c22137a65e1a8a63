#pragma once
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace Quillmoor {

// A material description: the sounds an object of this material makes on
// impact. Stored as JSON under assets/materials/ ("Wood" is
// assets/materials/Wood.json: {"CollisionSounds": ["Collisions/Wood1", ...]}),
// loaded once and kept for the process.
class MaterialProperties {
  public:
    std::string Name;
    std::vector<const eng::AudioClip*> CollisionSounds;

    // The cached description, or nullptr (with a logged warning) when the file
    // is missing or malformed.
    static const MaterialProperties* Load(const std::string& resourcePath);
};

}  // namespace Quillmoor
