#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/material.h"
#include "engine/render/vector_shape.h"
#include "engine/scene/component.h"

namespace eng {

// Base of everything that draws: its sorting layer and order, its material,
// its world bounds and its triangles. Only enabled renderers of active objects
// are drawn; they register themselves while enabled.
class Renderer : public Component {
    QM_COMPONENT(Renderer)
  public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName() const;
    void setSortingLayerName(std::string name);  // unknown names fall back to "Default"
    int sortingLayer() const { return sortingLayer_; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);  // clamped to -32768..32767

    // The shared material; a renderer without one uses the default material.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first use, so that
    // changing it leaves the other renderers alone.
    Material& material();
    std::string materialPath() const { return materialPath_; }
    void setMaterialPath(std::string path);

    // World-space axis-aligned bounds of what it draws.
    virtual Rect bounds() const = 0;
    // Writes its triangles; called only for renderers that a camera sees.
    virtual void draw(GeometrySink& sink) const = 0;

    // Creation order, the last tie-break of sorting.
    std::uint64_t drawSequence() const { return drawSequence_; }

    // Every renderer drawn now whose sorting layer takes this bit of a
    // camera's mask of 32.
    static const std::vector<Renderer*>& onSortingLayer(int maskBit);

    void onEnabled() override;
    void onDisabled() override;

  private:
    void enlist();
    void unregister();

    int sortingLayer_;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    std::string materialPath_;
    std::uint64_t drawSequence_;
    int registryIndex_ = -1;
};

// A fresh number from the sequence that orders renderers and sorting groups.
std::uint64_t nextDrawSequence();

}  // namespace eng
