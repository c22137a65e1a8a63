#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"

namespace eng {

enum class ParticleSimulationSpace { Local, World };
// Where particles start and which way they fly, in the object's space:
// Point: at the origin, any direction; Circle: inside `radius`, outward;
// Cone: along +y within `angle` degrees, from a base `radius` wide; Edge: from
// a segment of half-length `radius` along x, along +y.
enum class ParticleShape { Point, Circle, Cone, Edge };

// A value drawn uniformly between two ends (both included).
struct FloatRange {
    float min = 0, max = 0;
    float pick() const;
    constexpr bool operator==(const FloatRange&) const = default;
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;  // 0 repeats for ever
    float interval = 0.01f;
    constexpr bool operator==(const ParticleBurst&) const = default;
};

// What the collision query reports about the first collider on a path.
struct ParticleHit {
    Vec2 point;
    Vec2 normal;
    Ref<GameObject> object;   // receives the collision call
    Ref<Component> collider;  // the collider that was hit
};
struct ParticleCollisionQuery {
    Vec2 from, to;
    float radius = 0;
    unsigned layerMask = 0xFFFFFFFFu;
};
// Set by whoever owns physics; with none set, particles never collide.
using ParticleCollisionQueryFn =
    std::function<std::optional<ParticleHit>(const ParticleCollisionQuery&)>;

struct ParticleCollisionEvent {
    Vec2 intersection;
    Vec2 normal;
    Vec2 velocity;  // before the bounce
    Ref<Component> collider;
};

// Emits, moves and draws particles. Colliding particles bounce and raise
// onParticleCollision on the object they hit (with this system's object) and
// on this system's object (with the object hit); during those calls
// collisionEvents(other) lists the hits of this frame.
class ParticleSystem : public Renderer {
    QM_COMPONENT(ParticleSystem)
  public:
    // Main.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5, 5};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    FloatRange startRotation{0, 0};  // degrees
    FloatRange rotationSpeed{0, 0};  // degrees per second
    Color startColor;
    Color startColorB;  // the other end when randomBetweenColors
    bool randomBetweenColors = false;
    float gravityModifier = 0;
    float drag = 0;  // fraction of velocity lost per second
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;
    float radius = 1;
    // Over the lifetime, evenly spaced keys; empty for none.
    std::vector<Color> colorOverLifetime;
    std::vector<float> sizeOverLifetime;
    // Collision.
    bool collision = false;
    float bounce = 0.5f;
    float dampen = 0;
    float lifetimeLoss = 0;  // fraction of the lifetime lost per hit
    float radiusScale = 1;   // collision radius as a fraction of half the size
    unsigned collidesWith = 0xFFFFFFFFu;
    bool sendCollisionMessages = true;

    std::string spritePath() const { return spritePath_; }
    void setSpritePath(std::string path);
    std::vector<std::string> collidesWithLayers() const;
    void setCollidesWithLayers(std::vector<std::string> names);

    void play(bool withChildren = true);
    // Stops emitting; living particles fade out unless `clearParticles`.
    void stop(bool withChildren = true, bool clearParticles = false);
    void clear(bool withChildren = true);
    void emit(int count);
    // Playing from play() until stopped or, when not looping, until the
    // duration is over and the last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Still playing or with particles alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    int getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
    std::vector<ParticleCollisionEvent> collisionEvents(const GameObject& other) const;

    static void setCollisionQuery(ParticleCollisionQueryFn query);
    static const ParticleCollisionQueryFn& collisionQuery();
    // The world gravity scaled by each system's gravityModifier.
    static inline Vec2 gravity{0, -9.81f};

    Rect bounds() const override;
    void draw(GeometrySink& sink) const override;

    // Advances the simulation; the scene does this after every frame's updates.
    void simulate(float dt);
    void onEnabled() override;
    void onLateUpdate() override;

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
        Color color;
    };
    struct Hit {
        Ref<GameObject> object;
        ParticleCollisionEvent event;
    };
    void emitOne();
    void runEmission(float dt);
    void move(Particle& p, float dt);
    void deliverCollisions();
    Vec2 toWorld(Vec2 p) const;
    template <class Fn>
    void forTree(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    std::vector<Hit> hits_;
    std::vector<int> burstsFired_;
    bool playing_ = false;
    bool started_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::string spritePath_ = "Particles/Dot";
    mutable std::shared_ptr<Sprite> sprite_;  // loaded on first draw
};

}  // namespace eng
