#pragma once
#include <memory>

namespace eng {
class Texture;
}

namespace Quillmoor {

// Crops a user picture to the smallest rectangle holding all its visible pixels.
struct PngAutoCropping {
    // A fully transparent picture yields 1 x 1 holding its corner pixel.
    static std::unique_ptr<eng::Texture> GetCroppedTexture(const eng::Texture& texture);
};

}  // namespace Quillmoor
