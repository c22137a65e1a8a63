#include "engine/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/util/atomic_file.h"

namespace eng {
namespace {

void initCodecs() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// An SDL stream that appends everything written to a string.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) throw std::runtime_error(SDL_GetError());
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// Rows top first, as the encoders expect.
std::vector<std::uint8_t> topDownRows(const Texture& t) {
    const int row = t.width() * t.bytesPerPixel();
    std::vector<std::uint8_t> out(t.rawData().size());
    for (int y = 0; y < t.height(); ++y)
        std::memcpy(&out[static_cast<std::size_t>(t.height() - 1 - y) * row],
                    &t.rawData()[static_cast<std::size_t>(y) * row], row);
    return out;
}

std::string encodeWithSdl(const Texture& t, ImageFormat format, int quality) {
    initCodecs();
    std::vector<std::uint8_t> rows = topDownRows(t);
    Uint32 pixelFormat =
        t.format() == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        rows.data(), t.width(), t.height(), t.bytesPerPixel() * 8, t.width() * t.bytesPerPixel(),
        pixelFormat);
    if (!surface) throw std::runtime_error(SDL_GetError());
    std::string out;
    int rc = format == ImageFormat::Png ? IMG_SavePNG_RW(surface, stringWriter(out), 1)
                                        : IMG_SaveJPG_RW(surface, stringWriter(out), 1, quality);
    SDL_FreeSurface(surface);
    if (rc != 0)
        throw std::runtime_error(std::string("cannot encode the picture: ") + IMG_GetError());
    return out;
}

std::string encodePpm(const Texture& t) {
    std::ostringstream header;
    header << "P6\n" << t.width() << " " << t.height() << "\n255\n";
    std::string out = header.str();
    out.reserve(out.size() + static_cast<std::size_t>(t.width()) * t.height() * 3);
    for (int y = t.height() - 1; y >= 0; --y)
        for (int x = 0; x < t.width(); ++x) {
            Color32 c = t.getPixel32(x, y);
            out.push_back(static_cast<char>(c.r));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.b));
        }
    return out;
}

// The width and height a PNG's or baseline/progressive JPG's header
// declares; nothing for other bytes or a header cut short.
std::optional<std::pair<std::uint32_t, std::uint32_t>> declaredSize(std::string_view b) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]));
    };
    auto big16 = [&](std::size_t i) { return byte(i) << 8 | byte(i + 1); };
    auto big32 = [&](std::size_t i) { return big16(i) << 16 | big16(i + 2); };
    if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n" && b.substr(12, 4) == "IHDR")
        return std::pair{big32(16), big32(20)};
    if (b.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    // JPG: walk the segments to the first frame header (SOF0..SOF15 but DHT, JPG, DAC).
    for (std::size_t at = 2; at + 9 <= b.size();) {
        if (byte(at) != 0xFF) return std::nullopt;
        std::uint32_t marker = byte(at + 1);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::pair{big16(at + 7), big16(at + 5)};
        at += 2 + big16(at + 2);
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Texture> decodeImage(std::string_view bytes, std::string* error, int maxSide) {
    initCodecs();
    auto fail = [&](const std::string& why) -> std::unique_ptr<Texture> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.empty()) return fail("no data");
    const auto side = static_cast<std::uint32_t>(std::max(maxSide, 1));
    if (auto size = declaredSize(bytes); size && (size->first > side || size->second > side))
        return fail("the picture is too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return fail(std::string("not a picture: ") + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());
    std::unique_ptr<Texture> texture;
    if (rgba->w >= 1 && rgba->h >= 1 && rgba->w <= maxSide && rgba->h <= maxSide) {
        texture = std::make_unique<Texture>(rgba->w, rgba->h, TextureFormat::RGBA32);
        SDL_LockSurface(rgba);
        const int row = rgba->w * 4;
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&texture->rawData()[static_cast<std::size_t>(rgba->h - 1 - y) * row],
                        static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    if (!texture) return fail("the picture is too large");
    return texture;
}

std::unique_ptr<Texture> loadImageFile(const std::filesystem::path& file, std::string* error,
                                       int maxSide) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return decodeImage(buffer.str(), error, maxSide);
}

std::string encodeImage(const Texture& texture, ImageFormat format, int jpgQuality) {
    switch (format) {
        case ImageFormat::Png:
        case ImageFormat::Jpg:
            return encodeWithSdl(texture, format, std::clamp(jpgQuality, 1, 100));
        case ImageFormat::Ppm:
            return encodePpm(texture);
        case ImageFormat::Raw:
            return std::string(texture.rawData().begin(), texture.rawData().end());
    }
    throw std::runtime_error("unknown picture format");
}

void saveImageFile(const Texture& texture, const std::filesystem::path& file, ImageFormat format) {
    writeFileAtomically(file, encodeImage(texture, format));
}

ImageFormat imageFormatForPath(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpg;
    if (ext == ".ppm") return ImageFormat::Ppm;
    if (ext == ".raw") return ImageFormat::Raw;
    return ImageFormat::Png;
}

}  // namespace eng
