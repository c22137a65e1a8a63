#pragma once
#include <functional>
#include <vector>

#include "core/services/impact_listener.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class SpriteRenderer;
}

namespace Quillmoor {

class BloodSource;

// Turns hard impacts on a body part into wounds that uncover its inner layers:
// a deep wound (level 3) anywhere, a bruise (2) or a faint mark (1) on a head
// or a foot. Each wound is clipped to the part's sprite and reported, with its
// level, to whoever listens (the part's damage).
class LayerDisclosure : public ImpactListener {
    QM_COMPONENT(LayerDisclosure)
  public:
    using Listener = std::function<void(int level, eng::Vec2 point)>;
    // Listeners keyed by owner; raised at once, inside the contact.
    struct DiscloseEvent {
        void add(const void* owner, Listener fn) { listeners.push_back({owner, std::move(fn)}); }
        void remove(const void* owner) {
            std::erase_if(listeners, [owner](const auto& l) { return l.first == owner; });
        }
        void raise(int level, eng::Vec2 point) const {
            auto copy = listeners;
            for (auto& l : copy) l.second(level, point);
        }
        std::vector<std::pair<const void*, Listener>> listeners;
    };

    DiscloseEvent OnDisclose;
    eng::Ref<eng::SpriteRenderer> SpriteRenderer;
    float _toughness = 100;
    eng::TemplateRef _discloseMask;
    eng::TemplateRef _discloseBruiseMask;
    eng::TemplateRef _discloseNotMuchMask;
    int _limit = 0;
    bool IsFoot = false;
    bool IsHead = false;
    eng::Ref<BloodSource> _bodyPart;
    float _initialToughness = 100;

    void onCreated() override;
    void FollowScale();
    void onContactBegin(const eng::Collision& collision) override;
    // Wounds the part as the last recorded impact deserves.
    void Disclose();
    // Places one wound at the last impact; false when it missed the limb.
    bool AddWound(const eng::TemplateRef& wound, int level);
};

}  // namespace Quillmoor
