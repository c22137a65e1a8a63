#include "engine/render/sprites.h"

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/asset_directory.h"
#include "engine/render/image_codec.h"
#include "engine/render/sprite_atlas.h"
#include "engine/util/log.h"

namespace eng {

using json = nlohmann::json;

namespace {

struct State {
    std::filesystem::path dir = assetDirectory() / "sprites";
    float defaultPpu = 100;
    std::map<std::string, std::shared_ptr<Sprite>> cache;
    std::set<std::string> failed;
};
State& state() {
    static State s;
    return s;
}

constexpr int kRimPixels = 3;

struct SpriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float readPpu(const json& j, float fallback) {
    if (!j.contains("pixelsPerUnit")) return fallback;
    const json& v = j["pixelsPerUnit"];
    if (!v.is_number() || !(v.get<float>() > 0) || v.get<float>() > 10000)
        throw SpriteError("\"pixelsPerUnit\" must be a number above 0");
    return v.get<float>();
}

bool readPivot(const json& j, Vec2& pivot) {
    if (!j.contains("pivot")) return false;
    const json& v = j["pivot"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw SpriteError("\"pivot\" must be two numbers");
    pivot = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Small pictures share the atlas; large ones keep a texture of their own.
// "border": [left, bottom, right, top] in units, for sliced drawing.
void readBorder(const json& j, Sprite& sprite) {
    if (!j.contains("border")) return;
    const json& v = j["border"];
    if (!v.is_array() || v.size() != 4) throw SpriteError("\"border\" must be four numbers");
    std::array<float, 4> border{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number() || !(v[i].get<float>() >= 0))
            throw SpriteError("\"border\" must be four numbers of 0 or more");
        border[i] = v[i].get<float>();
    }
    sprite.setBorder(border);
}

std::shared_ptr<Sprite> spriteFromPicture(std::unique_ptr<Texture> picture, Vec2 pivot, float ppu,
                                          bool extrude, const std::string& name) {
    SpriteAtlas& atlas = SpriteAtlas::instance();
    const int limit = atlas.pageSize() / 2;
    if (picture->width() > limit || picture->height() > limit) {
        Rect rect{0, 0, float(picture->width()), float(picture->height())};
        return Sprite::create(std::shared_ptr<Texture>(std::move(picture)), rect, pivot, ppu, name);
    }
    SpriteAtlas::Placement p = atlas.add(*picture, extrude);
    return Sprite::create(p.page, p.rect, pivot, ppu, name);
}

std::shared_ptr<Sprite> loadVector(const json& j, const std::string& name) {
    VectorDrawing drawing;
    try {
        drawing = parseVectorDrawing(j);
    } catch (const VectorShapeError& e) {
        throw SpriteError(e.what());
    }
    float ppu = readPpu(j, state().defaultPpu);
    Rect b = drawing.bounds();
    // Shrink the resolution of a drawing that would not fit a page.
    const float maxPixels = SpriteAtlas::instance().pageSize() - 8.0f;
    float largest = std::max(b.width, b.height);
    if (largest * ppu > maxPixels) {
        ppu = maxPixels / largest;
        logWarning("sprite " + name + " is drawn at " + std::to_string(ppu) +
                   " pixels per unit to fit the atlas");
    }
    // Whole pixels around the drawing, plus a clear rim for the anti-aliased
    // edge and for outlines drawn by the material; a solid tile keeps its edge
    // on the quad's edge instead.
    const bool extrude = j.value("extrude", false);
    const float rim = extrude ? 0.0f : float(kRimPixels);
    float x0 = std::floor(b.x * ppu) - rim, y0 = std::floor(b.y * ppu) - rim;
    float x1 = std::ceil(b.max().x * ppu) + rim, y1 = std::ceil(b.max().y * ppu) + rim;
    Rect area{x0 / ppu, y0 / ppu, (x1 - x0) / ppu, (y1 - y0) / ppu};
    std::unique_ptr<Texture> picture = rasterize(drawing, area, ppu);
    Vec2 pivot{-x0 / (x1 - x0), -y0 / (y1 - y0)};
    readPivot(j, pivot);
    return spriteFromPicture(std::move(picture), pivot, ppu, extrude, name);
}

std::shared_ptr<Sprite> loadPicture(const std::filesystem::path& file, const json& j,
                                    const std::string& name) {
    std::string error;
    std::unique_ptr<Texture> picture = loadImageFile(file, &error);
    if (!picture) throw SpriteError(error);
    Vec2 pivot{0.5f, 0.5f};
    readPivot(j, pivot);
    return spriteFromPicture(std::move(picture), pivot, readPpu(j, state().defaultPpu),
                             j.value("extrude", false), name);
}

std::shared_ptr<Sprite> load(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/' || path[0] == '\\')
        throw SpriteError("not a sprite path");
    const std::filesystem::path base = state().dir / path;
    std::filesystem::path jsonFile = base;
    jsonFile += ".json";
    if (std::filesystem::exists(jsonFile)) {
        std::ifstream in(jsonFile);
        json j = json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) throw SpriteError("bad JSON");
        if (j.contains("picture")) {
            if (!j["picture"].is_string()) throw SpriteError("\"picture\" must be a file name");
            auto sprite =
                loadPicture(jsonFile.parent_path() / j["picture"].get<std::string>(), j, path);
            readBorder(j, *sprite);
            return sprite;
        }
        auto sprite = loadVector(j, path);
        readBorder(j, *sprite);
        return sprite;
    }
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::filesystem::path file = base;
        file += ext;
        if (std::filesystem::exists(file)) return loadPicture(file, json::object(), path);
    }
    throw SpriteError("no such sprite");
}

}  // namespace

std::shared_ptr<Sprite> Sprites::get(const std::string& resourcePath) {
    State& s = state();
    if (auto it = s.cache.find(resourcePath); it != s.cache.end()) return it->second;
    if (s.failed.count(resourcePath)) return nullptr;
    try {
        auto sprite = load(resourcePath);
        s.cache[resourcePath] = sprite;
        return sprite;
    } catch (const std::exception& e) {
        s.failed.insert(resourcePath);
        logWarning("sprite \"" + resourcePath + "\": " + e.what());
        return nullptr;
    }
}

bool Sprites::exists(const std::string& resourcePath) {
    return get(resourcePath) != nullptr;
}

void Sprites::setDirectory(std::filesystem::path dir) {
    state().dir = std::move(dir);
    clearCache();
}

const std::filesystem::path& Sprites::directory() {
    return state().dir;
}

void Sprites::setDefaultPixelsPerUnit(float ppu) {
    if (ppu > 0) state().defaultPpu = ppu;
}

float Sprites::defaultPixelsPerUnit() {
    return state().defaultPpu;
}

void Sprites::clearCache() {
    state().cache.clear();
    state().failed.clear();
}

}  // namespace eng
