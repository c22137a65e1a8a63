#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"

namespace eng {

enum class BlendMode { Alpha, Additive };

// A shader with named properties. Renderers share materials; draw calls grow
// with the number of distinct materials drawn, not with the sprites. A float
// property "Name" feeds the shader uniform "uName"; unset floats read 0 and
// unset colours white. The sprite shader knows "Outline" (width in texels),
// "OutlineColor" and "Highlight" (0 to 1, toward white).
class Material {
  public:
    explicit Material(std::string shader = "sprite") : shader_(std::move(shader)) {}

    const std::string& shader() const { return shader_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    float getFloat(const std::string& property) const;
    bool hasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    void setColor(const std::string& property, Color value) { colors_[property] = value; }
    Color getColor(const std::string& property) const;
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    BlendMode blend = BlendMode::Alpha;
    // Replaces the renderer's own sprite when set (line textures, effects).
    std::shared_ptr<Sprite> mainSprite;
    // Clips the sprites drawn with this material. Masked sprites draw with
    // the default material otherwise, so any number of masks batch together.
    std::shared_ptr<SpriteMaskShape> mask;

    // The material of every renderer that has none of its own.
    static const std::shared_ptr<Material>& defaultMaterial();

  private:
    std::string shader_;
    std::string name_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

// Materials by resource path ("Spring" is assets/shaders/materials/Spring.json;
// assets/materials/ holds the physics materials):
//   {"shader": "sprite", "blend": "alpha" | "additive", "texture": sprite path,
//    "floats": {"Outline": 2}, "colors": {"OutlineColor": "#ffcc00"}}
// Loaded once and shared; a missing or malformed file is logged once and
// gives the default material.
class Materials {
  public:
    static std::shared_ptr<Material> get(const std::string& resourcePath);
    static std::shared_ptr<Material> copy(const Material& material);
    static void clearCache();
};

}  // namespace eng
