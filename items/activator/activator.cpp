#include "items/activator/activator.h"

#include <algorithm>
#include <charconv>

#include "core/audio/audio.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/util/log.h"
#include "engine/util/random.h"
#include "items/handheld/wire_code_field.h"
#include "ragdoll/hands/hand.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Activator, 0,
    f.base<Handheld>()("WireCode", &Activator::_wireCode)("SingleWire", &Activator::SingleWire)(
        "Usables", &Activator::Usables)("_sliderJoint",
                                        &Activator::_sliderJoint)("_light", &Activator::_light)(
        "_wiredBeepSound", &Activator::_wiredBeepSound)("_toggleMode", &Activator::_toggleMode)(
        "_pressed", &Activator::_pressed)("_colorFix", &Activator::_colorFix)(
        "_lightInitialColor", &Activator::_lightInitialColor)("_lerp", &Activator::_lerp));

namespace {
// The activators alive in the scene; each adds and removes itself.
std::vector<Activator*>& liveActivators() {
    static std::vector<Activator*> all;
    return all;
}

constexpr eng::Color kWiredRed{1, 0, 0, 1};
// The solver holds a slider a hair short of its limit.
constexpr float kTravelTolerance = 0.0005f;
constexpr int kPressSteps = 3;

void collectWired(eng::GameObject& object, const std::optional<std::string>& code,
                  std::vector<eng::Ref<eng::Component>>& out) {
    if (!object.activeInHierarchy()) return;
    if (!object.getComponent<Activator>())
        if (IUsable* usable = findUsable(object); usable && usable->WireCode() == code) {
            auto* component = dynamic_cast<eng::Component*>(usable);
            if (std::find(out.begin(), out.end(), component) == out.end())
                out.emplace_back(component);
        }
    for (eng::Transform* child : object.transform().children())
        collectWired(child->gameObject(), code, out);
}

// The first usable on the object or above it.
IUsable* findUsableInParents(eng::GameObject& object) {
    for (eng::Transform* t = &object.transform(); t; t = t->parent())
        if (IUsable* usable = findUsable(t->gameObject())) return usable;
    return nullptr;
}
}  // namespace

std::string Activator::MakeWireCode() {
    float r1 = eng::Random::value(), r2 = eng::Random::value(), r3 = eng::Random::value();
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, r1 * r2 + r3).ptr;
    return std::string(text, end);
}

void Activator::onCreated() {
    Handheld::onCreated();
    if (!_wireCode) _wireCode = MakeWireCode();
    if (eng::SpriteRenderer* light = _light.get()) _lightInitialColor = light->color;
}

void Activator::onEnabled() {
    liveActivators().push_back(this);
}

void Activator::onDisabled() {
    std::erase(liveActivators(), this);
}

void Activator::onFirstFrame() {
    Handheld::onFirstFrame();
    UpdateWiredList();
    if (eng::SliderJoint* joint = _sliderJoint.get())
        if (auto* button = joint->gameObject().getComponent<eng::SpriteRenderer>())
            button->color = {_colorFix.r, _colorFix.g, _colorFix.b, button->color.a};
}

void Activator::UpdateWiredList() {
    Usables.clear();
    for (eng::GameObject* root : scene().roots()) collectWired(*root, _wireCode, Usables);
}

void Activator::UpdateAllWiredLists() {
    for (Activator* a : std::vector<Activator*>(liveActivators())) a->UpdateWiredList();
}

void Activator::Wire(IUsable& item) {
    if (SingleWire && !Usables.empty()) return;
    item.SetWireCode(_wireCode);
    UpdateAllWiredLists();
    if (_wiredBeepSound && Audio::Instance)
        Audio::Instance->MakeSound(_wiredBeepSound, transform().position().xy(), nullptr, 1,
                                   AudioSourcePriority::Collision);
    if (eng::SpriteRenderer* light = _light.get()) light->color = kWiredRed;
    _lerp = 0;
}

namespace {
// Uses the item; false, with the reason, when it cannot be used.
bool tryUse(eng::Component* item, std::string& why) {
    auto* usable = dynamic_cast<IUsable*>(item);
    if (!usable) {
        why = "it is gone";
        return false;
    }
    try {
        usable->Use();
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}
}  // namespace

void Activator::Use() {
    std::string why;
    for (std::size_t i = 0; i < Usables.size();) {
        if (tryUse(Usables[i].get(), why)) {
            ++i;
            continue;
        }
        eng::logWarning("Activator " + _wireCode.value_or("") + ": a wired item failed (" + why +
                        "); it is dropped from the list");
        Usables.erase(Usables.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Activator::onUpdate() {
    fadeLight();
    readButton();
}

// The light flashes red when something is wired and returns to its colour over a second.
void Activator::fadeLight() {
    if (_lerp >= 1) return;
    _lerp += eng::Time::deltaTime();
    float t = eng::clamp01(_lerp);
    if (eng::SpriteRenderer* light = _light.get())
        light->color = {eng::lerp(kWiredRed.r, _lightInitialColor.r, t),
                        eng::lerp(kWiredRed.g, _lightInitialColor.g, t),
                        eng::lerp(kWiredRed.b, _lightInitialColor.b, t),
                        eng::lerp(kWiredRed.a, _lightInitialColor.a, t)};
}

void Activator::onPhysicsStep() {
    eng::SliderJoint* joint = _sliderJoint.get();
    bool full = joint && joint->inWorld() &&
                joint->jointTranslation() >= joint->upperTranslation() - kTravelTolerance;
    _stepsAtFullTravel = full ? _stepsAtFullTravel + 1 : 0;
}

void Activator::readButton() {
    eng::SliderJoint* joint = _sliderJoint.get();
    if (!joint || !joint->inWorld()) return;
    float travel = joint->jointTranslation();
    bool down = _stepsAtFullTravel >= kPressSteps;
    if (!_toggleMode) {
        if (down) Use();
        return;
    }
    if (!_pressed && down) {
        _pressed = true;
        Use();
    } else if (_pressed && travel < 0) {
        _pressed = false;
    }
}

void Activator::onTriggerEnter(eng::Collider& other) {
    eng::RigidBody* body = other.attachedRigidBody();
    if (!body || body->gameObject().getComponentInParent<Activator>()) return;
    IUsable* usable = findUsableInParents(other.gameObject());
    if (usable && usable->WireCode() != _wireCode) Wire(*usable);
}

}  // namespace Quillmoor
