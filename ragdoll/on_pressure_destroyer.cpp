#include "ragdoll/on_pressure_destroyer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/audio/audio.h"
#include "core/services/time_stamper.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/log.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(OnPressureDestroyer, 0, f("IsBalloon", &OnPressureDestroyer::IsBalloon);
                  f("IsOrgan", &OnPressureDestroyer::IsOrgan);
                  f("_possibleGibs", &OnPressureDestroyer::_possibleGibs);
                  f("_popBlood", &OnPressureDestroyer::_popBlood);
                  f("_popSound", &OnPressureDestroyer::_popSound);
                  f("RequiredPopForce", &OnPressureDestroyer::RequiredPopForce);
                  f("PressureThreshold", &OnPressureDestroyer::PressureThreshold);
                  f("SqueezeTime", &OnPressureDestroyer::SqueezeTime);
                  f("OnlySqueezes", &OnPressureDestroyer::OnlySqueezes));

namespace {
eng::GameObject* spawnAt(const eng::TemplateRef& what, eng::Vec2 at) {
    if (what.empty()) return nullptr;
    try {
        return eng::Templates::instantiate(*eng::Scene::current(), what.path, at);
    } catch (const eng::TemplateError& e) {
        eng::logWarning(e.what());
        return nullptr;
    }
}
}  // namespace

void OnPressureDestroyer::onCreated() {
    _collider = gameObject().getComponentInChildren<eng::Collider>();
    _bodyPart = getComponent<BodyPart>();
    _initialRequiredPopForce = RequiredPopForce;
}

// Components are only ever appended, so the body found first stays the first
// one wanted for as long as it lives and is not being destroyed.
eng::RigidBody* OnPressureDestroyer::body() {
    eng::RigidBody* found = _body.get();
    if (!found || found->destroyRequested()) _body = found = getComponent<eng::RigidBody>();
    return found;
}

void OnPressureDestroyer::RecordContacts() {
    // A body at rest keeps its contacts; whatever comes to squeeze it wakes it.
    eng::RigidBody* body = this->body();
    // Nothing to keep and nothing touching: whether it sleeps changes nothing,
    // and nothing will until some body begins touching something.
    if (_contactsCount == 0 && (!body || body->touchesNothing())) {
        _untouchedSince = eng::RigidBody::touchesBegun();
        return;
    }
    _untouchedSince = kMayBeTouched;
    if (!body || !body->isAwake()) return;
    // Let go, it is squeezed no more: the squeeze that counts is one that lasts.
    _contactsCount = body->contactImpulses(_contactImpulses);
    _sides = Sides::Unknown;
}

float OnPressureDestroyer::GetMinImpulse(const std::array<float, 4>& impulses, int count) {
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i < std::min(count, 4); ++i)
        if (!std::isnan(impulses[i])) least = std::min(least, impulses[i]);
    return least;
}

// Pressed onto the floor is not squeezed: something must push back from the
// other side.
bool OnPressureDestroyer::SqueezedFromBothSides(
    const std::array<eng::ContactPoint, 4>& contactPoints, int count) {
    for (int i = 0; i < std::min(count, 4); ++i)
        for (int j = i + 1; j < std::min(count, 4); ++j)
            if (eng::dot(contactPoints[i].normal, contactPoints[j].normal) < -0.5f) return true;
    return false;
}

// Asked of the body when the contacts were kept, or, while it sleeps, of the
// same contacts it kept.
bool OnPressureDestroyer::keptContactsSqueeze() {
    if (_sides == Sides::Unknown) {
        std::array<eng::ContactPoint, 4> points{};
        const eng::RigidBody* body = this->body();
        const int count = body ? body->contacts(points) : 0;
        _sides = SqueezedFromBothSides(points, count) ? Sides::Both : Sides::One;
    }
    return _sides == Sides::Both;
}

float OnPressureDestroyer::PressureLimit(int positionIterations) const {
    return std::max(PressureThreshold, 10.0f) * (0.15f + 0.425f * positionIterations);
}

// Contacts are read once a frame, when they are judged: the squeeze that counts
// is the one that lasts, not one step's.
void OnPressureDestroyer::onUpdate() {
    // Most parts touch nothing, frame after frame: since they last found so,
    // with nothing kept and no squeeze, there is nothing to read or change.
    if (_untouchedSince == eng::RigidBody::touchesBegun()) return;
    RecordContacts();
    if (_contactsCount == 0) {
        _squeezedFor = 0;
        return;
    }
    // Enlarged parts are harder to crush. The part is on this object.
    if (BodyPart* part = _bodyPart.get(); part && part->InitialLossyScale > 0)
        RequiredPopForce =
            _initialRequiredPopForce / (part->SquaredScale() / part->InitialLossyScale);
    const eng::PhysicsWorld* world = eng::PhysicsWorld::current();
    const float pressure = GetMinImpulse(_contactImpulses, _contactsCount) * RequiredPopForce;
    if (!(pressure > PressureLimit(world ? world->positionIterations() : 3)) ||
        (OnlySqueezes && !keptContactsSqueeze())) {
        _squeezedFor = 0;
        return;
    }
    // A blow presses as hard as a weight for an instant: only a squeeze that
    // lasts crushes.
    _squeezedFor += eng::Time::deltaTime();
    if (_squeezedFor < SqueezeTime) return;
    _contactsCount = 0;
    if (IsBalloon) return;  // no balloons in the game yet
    if (IsOrgan)
        burstOrgan();
    else
        Pop();
}

void OnPressureDestroyer::burstOrgan() {
    const eng::Vec2 at = transform().position().xy();
    if (Audio::Instance && _popSound)
        Audio::Instance->MakeSound(_popSound, at, nullptr, 1, AudioSourcePriority::Collision);
    spawnAt(_popBlood, at);
    scene().destroy(&gameObject());
}

void OnPressureDestroyer::Pop() {
    BodyPart* part = _bodyPart.get();
    if (!Settings::Violence.on() || !part) return;
    const Stickman* owner = part->Stickman.get();
    if (owner && owner->IsImmortal && !part->IsTornOff) return;
    const eng::Collider* collider = _collider.get();
    const eng::Vec2 centre = collider ? collider->bounds().center() : transform().position().xy();
    part->CloseAllOpenWounds();
    part->TearOff(true);
    part->MakeChildrenEscapeFromPressureDestroy();
    spawnAt(_popBlood, centre);
    if (!_possibleGibs.empty()) {
        const auto& gib = _possibleGibs[eng::Random::range(0, int(_possibleGibs.size()))];
        if (eng::GameObject* piece = spawnAt(gib, centre))
            if (!piece->getComponent<TimeStamper>()) piece->addComponent<TimeStamper>();
    }
    if (Audio::Instance && _popSound)
        Audio::Instance->MakeSound(_popSound, centre, nullptr, 1, AudioSourcePriority::Collision);
    gameObject().setActive(false);
}

}  // namespace Quillmoor
