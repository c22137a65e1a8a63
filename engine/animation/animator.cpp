#include "engine/animation/animator.h"

#include <cmath>

#include "engine/animation/animation_event_receivers.h"
#include "engine/animation/clip_events.h"
#include "engine/animation/update_mode_field.h"
#include "engine/scene/transform.h"
#include "engine/util/log.h"

namespace eng {

QM_COMPONENT_TYPE(Animator, ExecutionOrder::Animation,
                  f.property("controller", &Animator::controllerField,
                             &Animator::setControllerPath)("updateMode",
                                                           &Animator::updateMode)("speed",
                                                                                  &Animator::speed),
                  f.property<std::string>("currentState", &Animator::currentStateField, nullptr),
                  f.property<float>("normalizedTime", &Animator::normalizedTimeField, nullptr));

void Animator::setControllerPath(std::string resourcePath) {
    std::shared_ptr<const AnimatorController> c;
    if (!resourcePath.empty()) {
        c = AnimatorController::load(resourcePath);
        if (!c) throw FieldError("no animator controller \"" + resourcePath + "\"");
    }
    setController(std::move(c));
    controllerPath_ = std::move(resourcePath);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    controllerPath_.clear();
    layers_.clear();
    if (controller_)
        for (const auto& l : controller_->layers) layers_.push_back({l.defaultState, 0});
    bound_ = false;
    if (gameObject().activeInHierarchy()) bind();
}

void Animator::onCreated() {
    bind();
}

void Animator::bind() {
    channels_.setRoot(&gameObject());
    stateCurves_.clear();
    if (controller_)
        for (const auto& layer : controller_->layers) {
            auto& states = stateCurves_.emplace_back();
            for (const auto& state : layer.states)
                states.push_back(state.clip ? channels_.bind(*state.clip)
                                            : std::vector<AnimationChannels::Curve>{});
        }
    unwrittenKnown_ = false;
    defaultsHeld_ = false;
    bound_ = true;
}

const AnimatorController::State* Animator::current(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
    return &controller_->layers[layer].states[layers_[layer].state];
}

bool Animator::hasState(const std::string& state, int layer) const {
    if (!controller_) return false;
    if (layer >= 0) return layer < layerCount() && controller_->layers[layer].find(state) >= 0;
    for (const auto& l : controller_->layers)
        if (l.find(state) >= 0) return true;
    return false;
}

bool Animator::start(const std::string& state, int layer, double seconds, bool keepIfPlaying) {
    if (!controller_) return false;
    if (layer < 0)
        for (int i = 0; i < layerCount() && layer < 0; ++i)
            if (controller_->layers[i].find(state) >= 0) layer = i;
    if (layer < 0 || layer >= layerCount()) return false;
    int index = controller_->layers[layer].find(state);
    if (index < 0) return false;
    LayerPlayback& p = layers_[layer];
    if (keepIfPlaying && p.state == index) return true;
    p.state = index;
    p.time = keepIfPlaying ? 0 : seconds;
    return true;
}

bool Animator::play(const std::string& state, int layer, float normalizedTime) {
    bool keep = normalizedTime == kKeepTime;
    double length = 0;
    if (!keep && controller_) {
        int l = layer;
        for (int i = 0; i < layerCount() && l < 0; ++i)
            if (controller_->layers[i].find(state) >= 0) l = i;
        if (l >= 0 && l < layerCount()) {
            int s = controller_->layers[l].find(state);
            if (s >= 0 && controller_->layers[l].states[s].clip)
                length = controller_->layers[l].states[s].clip->length();
        }
    }
    return start(state, layer, keep ? 0 : normalizedTime * length, keep);
}

bool Animator::playInFixedTime(const std::string& state, int layer, float seconds) {
    bool keep = seconds == kKeepTime;
    return start(state, layer, keep ? 0 : seconds, keep);
}

std::string Animator::currentStateName(int layer) const {
    const auto* s = current(layer);
    return s ? s->name : std::string();
}

bool Animator::isInState(const std::string& state, int layer) const {
    const auto* s = current(layer);
    return s && s->name == state;
}

float Animator::stateTime(int layer) const {
    return current(layer) ? static_cast<float>(layers_[layer].time) : 0;
}

float Animator::normalizedTime(int layer) const {
    const auto* s = current(layer);
    if (!s || !s->clip || s->clip->length() <= 0) return 0;
    return static_cast<float>(layers_[layer].time / s->clip->length());
}

std::vector<std::string> Animator::clipNames() const {
    std::vector<std::string> out;
    if (controller_)
        for (const auto& clip : controller_->animationClips()) out.push_back(clip->name);
    return out;
}

void Animator::update(float seconds) {
    if (!controller_) return;
    if (!bound_) bind();
    std::vector<AnimationEvent> passed;
    for (int l = 0; l < layerCount(); ++l) {
        const auto& state = controller_->layers[l].states[layers_[l].state];
        double from = layers_[l].time;
        layers_[l].time += static_cast<double>(seconds) * speed * state.speed;
        if (!state.clip) continue;
        for (const AnimationEvent* e : eventsPassed(*state.clip, from, layers_[l].time))
            passed.push_back(*e);
        const auto& curves = stateCurves_[l][layers_[l].state];
        channels_.sample(curves, state.clip->wrapTime(layers_[l].time));
    }
    if (controller_->writeDefaults) writeDefaults();
    // Events last: they may switch states, which then take effect next frame.
    for (const AnimationEvent& e : passed) AnimationEventReceivers::send(gameObject(), e);
}

// Not even looked at while no animated transform was written since they were
// all found in place: a crowd standing in a state without clips writes none,
// and reading each default's transform would miss the cache every frame.
void Animator::writeDefaults() {
    const std::vector<int>& unwritten = unwrittenChannels();
    std::uint64_t writes = Transform::animatedWrites();
    if (defaultsHeld_ && defaultsHeldAt_ == writes) return;
    for (int c : unwritten) channels_.writeDefault(c);
    defaultsHeld_ = Transform::animatedWrites() == writes;
    defaultsHeldAt_ = writes;
}

// Worked out again only when a layer has changed state since.
const std::vector<int>& Animator::unwrittenChannels() {
    bool same = unwrittenKnown_ && unwrittenFor_.size() == layers_.size();
    for (std::size_t l = 0; same && l < layers_.size(); ++l)
        same = unwrittenFor_[l] == layers_[l].state;
    if (same) return unwritten_;
    defaultsHeld_ = false;
    std::vector<char> written(channels_.size(), 0);
    unwrittenFor_.clear();
    for (int l = 0; l < layerCount(); ++l) {
        int state = layers_[l].state;
        unwrittenFor_.push_back(state);
        if (!controller_->layers[l].states[state].clip) continue;
        for (const auto& c : stateCurves_[l][state]) written[c.channel] = 1;
    }
    unwritten_.clear();
    for (std::size_t c = 0; c < written.size(); ++c)
        if (!written[c]) unwritten_.push_back(static_cast<int>(c));
    unwrittenKnown_ = true;
    return unwritten_;
}

void Animator::onLateUpdate() {
    update(animationDeltaTime(updateMode));
}

}  // namespace eng
