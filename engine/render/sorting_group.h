#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace eng {

// Makes every renderer below its object (its own included) sort as one unit:
// the group takes its place among the others by its own layer and order, and
// inside it the renderers sort among themselves.
class SortingGroup : public Component {
    QM_COMPONENT(SortingGroup)
  public:
    SortingGroup();
    ~SortingGroup() override;

    std::string sortingLayerName() const;
    void setSortingLayerName(std::string name);
    int sortingLayer() const { return sortingLayer_; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    std::uint64_t drawSequence() const { return drawSequence_; }

    // The enabled group on this object, if any.
    static const SortingGroup* on(const GameObject& object);
    static bool anyEnabled();

    void onEnabled() override;
    void onDisabled() override;

  private:
    int sortingLayer_;
    int sortingOrder_ = 0;
    std::uint64_t drawSequence_;
    bool registered_ = false;
};

}  // namespace eng
