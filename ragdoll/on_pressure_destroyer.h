#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class AudioClip;
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

class BodyPart;

// Crushes its object when its contacts squeeze it hard enough: a body part
// bursts into gore and leaves the body; an organ bursts and goes. Starting on
// a cache line, a part with nothing touching it reads only the first, which
// calling it has read already; what judging a touch reads comes next.
class alignas(64) OnPressureDestroyer : public eng::Component {
    QM_COMPONENT(OnPressureDestroyer)
  public:
    int _contactsCount = 0;

  private:
    // RigidBody::touchesBegun when it last found nothing kept and nothing
    // touching its body; none while it may be touched.
    static constexpr std::uint64_t kMayBeTouched = ~std::uint64_t(0);
    std::uint64_t _untouchedSince = kMayBeTouched;
    eng::Ref<eng::RigidBody> _body;

  public:
    float _squeezedFor = 0;
    bool IsBalloon = false;
    bool IsOrgan = false;
    // Pressed onto one surface is not crushed: something must push back.
    bool OnlySqueezes = false;

  private:
    // Whether the kept contacts push from opposite sides: worked out only for
    // a squeeze strong enough to ask, as most contacts press too lightly.
    enum class Sides : std::uint8_t { Unknown, One, Both };
    Sides _sides = Sides::Unknown;

  public:
    // The normal impulses of the kept contacts' points.
    std::array<float, 4> _contactImpulses{};
    float RequiredPopForce = 1;
    float PressureThreshold = 10;
    float _initialRequiredPopForce = 1;
    // How long the squeeze must last; 0 crushes on the first frame over the limit.
    float SqueezeTime = 0;
    eng::Ref<BodyPart> _bodyPart;
    std::vector<eng::TemplateRef> _possibleGibs;
    eng::TemplateRef _popBlood;
    const eng::AudioClip* _popSound = nullptr;
    eng::Ref<eng::Collider> _collider;

    // Crushes the body part now.
    void Pop();
    // The smallest of the first `count` normal impulses (NaN ignored); the
    // largest float for none.
    static float GetMinImpulse(const std::array<float, 4>& impulses, int count);
    // Whether two of the contacts push from opposite sides.
    static bool SqueezedFromBothSides(const std::array<eng::ContactPoint, 4>& contactPoints,
                                      int count);
    // The squeeze above which it bursts, for a world solving positions this
    // many times a step.
    float PressureLimit(int positionIterations) const;

    void onCreated() override;
    void onUpdate() override;

  private:
    // Keeps up to four of the current contacts; a body at rest keeps the last
    // ones. Only the frame's judging asks, which then lets go of a squeeze.
    void RecordContacts();
    // The object's body, looked up again only once the one found is gone.
    eng::RigidBody* body();
    bool keptContactsSqueeze();
    void burstOrgan();
};

}  // namespace Quillmoor
