#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/enum_names.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/util/random.h"

namespace eng {

// A range reads as one number (both ends) or as [min, max].
template <>
struct FieldCodec<FloatRange> {
    static json save(FloatRange r, const FieldWriteContext&) {
        return r.min == r.max ? json(r.min) : json::array({r.min, r.max});
    }
    static void load(FloatRange& r, const json& j, const FieldReadContext&) {
        if (j.is_number()) {
            r.min = r.max = j.get<float>();
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            r = {j[0].get<float>(), j[1].get<float>()};
        } else {
            detail::fieldTypeError("a number or [min, max]", j);
        }
    }
};

template <>
struct FieldCodec<ParticleBurst> {
    static json save(const ParticleBurst& b, const FieldWriteContext&) {
        return {
            {"time", b.time}, {"count", b.count}, {"cycles", b.cycles}, {"interval", b.interval}};
    }
    static void load(ParticleBurst& b, const json& j, const FieldReadContext&) {
        if (!j.is_object()) detail::fieldTypeError("a burst {time, count, cycles, interval}", j);
        auto number = [&](const char* key, float fallback) {
            if (!j.contains(key)) return fallback;
            if (!j[key].is_number()) detail::fieldTypeError("a number", j[key]);
            return j[key].get<float>();
        };
        b.time = std::max(0.0f, number("time", 0));
        b.count = std::max(0, static_cast<int>(number("count", 10)));
        b.cycles = std::max(0, static_cast<int>(number("cycles", 1)));
        b.interval = std::max(0.001f, number("interval", 0.01f));
    }
};

QM_COMPONENT_TYPE(
    ParticleSystem, ExecutionOrder::Default, f.base<Renderer>();
    f("duration", &ParticleSystem::duration); f("looping", &ParticleSystem::looping);
    f("playOnAwake", &ParticleSystem::playOnAwake);
    f("startLifetime", &ParticleSystem::startLifetime);
    f("startSpeed", &ParticleSystem::startSpeed); f("startSize", &ParticleSystem::startSize);
    f("startRotation", &ParticleSystem::startRotation);
    f("rotationSpeed", &ParticleSystem::rotationSpeed);
    f("startColor", &ParticleSystem::startColor); f("startColorB", &ParticleSystem::startColorB);
    f("randomBetweenColors", &ParticleSystem::randomBetweenColors);
    f("gravityModifier", &ParticleSystem::gravityModifier); f("drag", &ParticleSystem::drag);
    f("simulationSpace", &ParticleSystem::simulationSpace);
    f("maxParticles", &ParticleSystem::maxParticles);
    f("rateOverTime", &ParticleSystem::rateOverTime); f("bursts", &ParticleSystem::bursts);
    f("shape", &ParticleSystem::shape); f("angle", &ParticleSystem::angle);
    f("radius", &ParticleSystem::radius);
    f("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f("collision", &ParticleSystem::collision); f("bounce", &ParticleSystem::bounce);
    f("dampen", &ParticleSystem::dampen); f("lifetimeLoss", &ParticleSystem::lifetimeLoss);
    f("radiusScale", &ParticleSystem::radiusScale);
    f.property("collidesWith", &ParticleSystem::collidesWithLayers,
               &ParticleSystem::setCollidesWithLayers);
    f("sendCollisionMessages", &ParticleSystem::sendCollisionMessages);
    f.property("sprite", &ParticleSystem::spritePath, &ParticleSystem::setSpritePath));

namespace {

ParticleCollisionQueryFn& queryFn() {
    static ParticleCollisionQueryFn fn;
    return fn;
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Evenly spaced keys, read at t in [0, 1].
template <class T, class Mix>
T sampleKeys(const std::vector<T>& keys, float t, Mix mixer) {
    if (keys.size() == 1) return keys[0];
    float x = clamp01(t) * (keys.size() - 1);
    std::size_t i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    return mixer(keys[i], keys[i + 1], x - i);
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

float FloatRange::pick() const {
    return min == max ? min : Random::range(min, max);
}

void ParticleSystem::setCollisionQuery(ParticleCollisionQueryFn query) {
    queryFn() = std::move(query);
}

const ParticleCollisionQueryFn& ParticleSystem::collisionQuery() {
    return queryFn();
}

void ParticleSystem::setSpritePath(std::string path) {
    spritePath_ = std::move(path);
    sprite_.reset();
}

std::vector<std::string> ParticleSystem::collidesWithLayers() const {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(Layers::all().size()); ++i)
        if (collidesWith & (1u << i)) names.push_back(Layers::name(i));
    return names;
}

void ParticleSystem::setCollidesWithLayers(std::vector<std::string> names) {
    collidesWith = Layers::mask(names);
}

template <class Fn>
void ParticleSystem::forTree(bool withChildren, Fn fn) {
    if (!withChildren) return fn(*this);
    for (ParticleSystem* ps : gameObject().getComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::play(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& ps) {
        if (ps.playing_) return;
        ps.playing_ = true;
        ps.started_ = true;
        ps.time_ = 0;
        ps.emitCarry_ = 0;
        ps.burstsFired_.assign(ps.bursts.size(), 0);
    });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    forTree(withChildren, [clearParticles](ParticleSystem& ps) {
        ps.playing_ = false;
        if (clearParticles) ps.particles_.clear();
    });
}

void ParticleSystem::clear(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const {
    return playing_ && (looping || time_ < duration);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

Vec2 ParticleSystem::toWorld(Vec2 p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p : transform().transformPoint(p);
}

void ParticleSystem::emitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vec2 at, dir{0, 1};
    switch (shape) {
        case ParticleShape::Point:
            dir = rotate({0, 1}, Random::range(0.0f, 360.0f));
            break;
        case ParticleShape::Circle: {
            dir = rotate({0, 1}, Random::range(0.0f, 360.0f));
            at = dir * (radius * std::sqrt(Random::value()));
            break;
        }
        case ParticleShape::Cone:
            at = {Random::range(-radius, radius), 0};
            dir = rotate({0, 1}, Random::range(-angle, angle));
            break;
        case ParticleShape::Edge:
            at = {Random::range(-radius, radius), 0};
            break;
    }
    Particle p;
    p.lifetime = std::max(0.0001f, startLifetime.pick());
    p.size = startSize.pick();
    p.rotation = startRotation.pick();
    p.spin = rotationSpeed.pick();
    p.color = randomBetweenColors ? mix(startColor, startColorB, Random::value()) : startColor;
    float speed = startSpeed.pick();
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.transformPoint(at);
        p.velocity = t.transformVector(dir).normalized() * speed;
    } else {
        p.position = at;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::runEmission(float dt) {
    if (!isEmitting()) return;
    float before = time_;
    time_ += dt;
    float emitTime = looping ? dt : std::max(0.0f, std::min(time_, duration) - before);
    emitCarry_ += rateOverTime * emitTime;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    emit(n);
    burstsFired_.resize(bursts.size(), 0);
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& b = bursts[i];
        int& fired = burstsFired_[i];
        while ((b.cycles == 0 || fired < b.cycles) && b.time + fired * b.interval <= time_ &&
               b.time + fired * b.interval <= duration) {
            emit(b.count);
            ++fired;
        }
    }
    if (looping && time_ >= duration && duration > 0) {
        time_ = std::fmod(time_, duration);
        std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
    }
}

void ParticleSystem::move(Particle& p, float dt) {
    // Gravity acts in the world; a local-space system feels it turned into its frame.
    Vec2 g = gravity * gravityModifier;
    if (simulationSpace == ParticleSimulationSpace::Local)
        g = transform().inverseTransformVector(g);
    p.velocity += g * dt;
    if (drag > 0) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    Vec2 from = p.position;
    Vec2 to = from + p.velocity * dt;
    p.rotation += p.spin * dt;
    const ParticleCollisionQueryFn& query = queryFn();
    if (collision && query && !(to == from)) {
        Vec2 wFrom = toWorld(from), wTo = toWorld(to);
        float r = p.size * 0.5f * radiusScale;
        if (auto hit = query({wFrom, wTo, r, collidesWith})) {
            Vec2 n = hit->normal.normalized();
            Vec2 v = simulationSpace == ParticleSimulationSpace::World
                         ? p.velocity
                         : transform().transformVector(p.velocity);
            hits_.push_back({hit->object, {hit->point, n, v, hit->collider}});
            Vec2 normalPart = n * dot(v, n);
            Vec2 tangent = v - normalPart;
            Vec2 bounced = tangent * (1 - dampen) - normalPart * bounce;
            Vec2 rest = hit->point + n * r;
            if (simulationSpace == ParticleSimulationSpace::World) {
                p.position = rest;
                p.velocity = bounced;
            } else {
                p.position = transform().inverseTransformPoint(rest);
                p.velocity = transform().inverseTransformVector(bounced);
            }
            p.age += p.lifetime * lifetimeLoss;
            return;
        }
    }
    p.position = to;
}

void ParticleSystem::simulate(float dt) {
    if (playing_) runEmission(dt);
    hits_.clear();
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age < p.lifetime) move(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !looping && time_ >= duration && particles_.empty()) playing_ = false;
    if (!hits_.empty() && sendCollisionMessages) deliverCollisions();
}

void ParticleSystem::deliverCollisions() {
    std::vector<Ref<GameObject>> others;
    for (const Hit& h : hits_)
        if (h.object && std::find(others.begin(), others.end(), h.object) == others.end())
            others.push_back(h.object);
    Ref<GameObject> self = &gameObject();
    for (const Ref<GameObject>& other : others) {
        auto notify = [](GameObject* target, GameObject* about) {
            if (!target || !about) return;
            std::vector<Ref<Component>> listeners;
            for (auto& c : target->components()) listeners.push_back(c.get());
            for (auto& ref : listeners)
                if (Component* c = ref.get(); c && c->isActiveAndEnabled())
                    Scene::safeCall(*c, "particle collision",
                                    [&] { c->onParticleCollision(*about); });
        };
        notify(self.get(), other.get());
        notify(other.get(), self.get());
    }
}

int ParticleSystem::getCollisionEvents(const GameObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const Hit& h : hits_)
        if (h.object.get() == &other) out.push_back(h.event);
    return static_cast<int>(out.size());
}

std::vector<ParticleCollisionEvent> ParticleSystem::collisionEvents(const GameObject& other) const {
    std::vector<ParticleCollisionEvent> out;
    getCollisionEvents(other, out);
    return out;
}

void ParticleSystem::onEnabled() {
    Renderer::onEnabled();
    if (playOnAwake && !started_) play(false);
}

void ParticleSystem::onLateUpdate() {
    simulate(Time::deltaTime());
}

Rect ParticleSystem::bounds() const {
    if (particles_.empty()) {
        Vec2 p = transform().position().xy();
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    for (const Particle& p : particles_) {
        Vec2 w = toWorld(p.position);
        float h = p.size * 0.75f;  // a rotated square reaches sqrt(2)/2 of its size
        lo = {std::min(lo.x, w.x - h), std::min(lo.y, w.y - h)};
        hi = {std::max(hi.x, w.x + h), std::max(hi.y, w.y + h)};
    }
    return Rect::fromMinMax(lo, hi);
}

void ParticleSystem::draw(GeometrySink& sink) const {
    if (particles_.empty()) return;
    if (!sprite_) {
        sprite_ = spritePath_.empty() ? nullptr : Sprites::get(spritePath_);
        if (!sprite_) sprite_ = SpriteAtlas::instance().whiteSprite();
    }
    const Sprite& sprite = *sprite_;
    const Material* material = sharedMaterial().get();
    sink.use(material->mainSprite ? material->mainSprite->texture().get() : sprite.texture().get(),
             material);
    const Sprite& shown = material->mainSprite ? *material->mainSprite : sprite;
    const Vec2 a = shown.uvMin(), b = shown.uvMax();
    const Vec2 uvs[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const float scale = simulationSpace == ParticleSimulationSpace::Local
                            ? std::fabs(transform().lossyScale().x)
                            : 1.0f;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * scale;
        if (!sizeOverLifetime.empty())
            size *= sampleKeys(sizeOverLifetime, t,
                               [](float x, float y, float k) { return lerp(x, y, k); });
        Color c = p.color;
        if (!colorOverLifetime.empty()) c = multiply(c, sampleKeys(colorOverLifetime, t, mix));
        Vec2 center = toWorld(p.position);
        Vec2 ax = rotate({size * 0.5f, 0}, p.rotation), ay = rotate({0, size * 0.5f}, p.rotation);
        const Vec2 corners[4] = {center - ax - ay, center + ax - ay, center + ax + ay,
                                 center - ax + ay};
        sink.quad(corners, uvs, c);
    }
}

}  // namespace eng
