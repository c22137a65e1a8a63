#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/image_codec.h"
#include "engine/render/texture.h"

namespace eng {

class Camera;
class RenderTexture;

// Draws the camera into `target` (its own target is put back afterwards) and
// reads the picture; nullptr when no renderer runs.
std::unique_ptr<Texture> captureCamera(Camera& camera, const std::shared_ptr<RenderTexture>& target,
                                       TextureFormat format = TextureFormat::RGB24);

// Encodes and writes the picture on a thread of its own; the caller does not
// wait. A failure is logged and touches nothing else. Writes still running
// at exit are finished first.
void saveImageFileInBackground(std::unique_ptr<Texture> picture, std::filesystem::path file,
                               ImageFormat format);
// Writes finished bytes atomically on a thread of its own, which shares
// nothing else with the caller; a failure is logged.
void writeFileInBackground(std::string bytes, std::filesystem::path file);
// Waits for every background write (tests, shutdown).
void finishBackgroundWrites();

}  // namespace eng
