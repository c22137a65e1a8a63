#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace eng {

// Capture file formats, numbered as the capture camera stores them.
enum class ImageFormat { Raw = 0, Jpg = 1, Png = 2, Ppm = 3 };

inline constexpr int kMaxImageSide = 16384;

// Decodes a PNG or JPG picture into an RGBA texture; nullptr (with the reason
// in `error`) when the bytes are not a picture or it is wider or taller than
// `maxSide`. A PNG's or JPG's size is read from its header before anything
// is decoded, so a small file cannot ask for gigabytes.
std::unique_ptr<Texture> decodeImage(std::string_view bytes, std::string* error = nullptr,
                                     int maxSide = kMaxImageSide);
std::unique_ptr<Texture> loadImageFile(const std::filesystem::path& file,
                                       std::string* error = nullptr, int maxSide = kMaxImageSide);

// PNG and JPG through the platform's encoders; PPM is a binary P6 picture; RAW
// is the texture's own bytes, bottom row first. Throws std::runtime_error.
std::string encodeImage(const Texture& texture, ImageFormat format, int jpgQuality = 90);
// Writes atomically (a temporary file renamed over the target).
void saveImageFile(const Texture& texture, const std::filesystem::path& file, ImageFormat format);
// The format a file name asks for by its extension; PNG when it names none we know.
ImageFormat imageFormatForPath(const std::filesystem::path& file);

}  // namespace eng
