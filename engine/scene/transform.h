#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

class GameObject;

// Position, Euler z rotation (degrees) and 3-component scale, local to the
// parent. World rotation is kept consistent with mirroring: under a parent
// whose x and y scales differ in sign, a child's local rotation turns the
// other way, so a negative x scale mirrors the whole subtree.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec3 s);

    Vec3 position() const { return world().position; }
    float rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    bool mirrored() const { return world().mirrored(); }
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3{p, position().z}); }
    void setRotation(float degrees);
    // Both at once, disturbing the subtree once.
    void setPositionAndRotation(Vec3 p, float degrees);

    Vec2 transformPoint(Vec2 local) const { return position().xy() + transformVector(local); }
    Vec2 inverseTransformPoint(Vec2 world) const;
    // Rotation only.
    Vec2 transformDirection(Vec2 local) const {
        const World& w = world();
        return turned(local, w.cos, w.sin);
    }
    // Rotation and scale.
    Vec2 transformVector(Vec2 local) const {
        const World& w = world();
        return turned({local.x * w.scale.x, local.y * w.scale.y}, w.cos, w.sin);
    }
    Vec2 inverseTransformVector(Vec2 world) const;
    Vec2 right() const { return transformDirection({1, 0}); }
    Vec2 up() const { return transformDirection({0, 1}); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_.at(i); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;
    // A path of child names separated by "/", ".." steps up; "" or "." is this.
    Transform* find(const std::string& path);

    // Bumped whenever the world pose of this transform may have changed.
    std::uint64_t worldVersion() const {
        if (!versionSeen_) noteVersionSeen();
        return worldVersion_;
    }
    // The newest worldVersion of any transform: unchanged means nothing moved.
    static std::uint64_t latestVersion();
    // The same for transforms that bodies and colliders use, so physics need
    // not look again when only other transforms (a pose skeleton) moved.
    static std::uint64_t latestPhysicsVersion();
    void addPhysicsUser();
    void removePhysicsUser() { --physicsUsers_; }
    // Whether physics uses it or something below it, or once did.
    bool holdsPhysicsUsers() const { return holdsPhysicsUsers_; }
    // Bumped whenever the world scale of a transform that holds physics users
    // may have changed (its own or a parent's local scale set to another
    // value, or a new parent): unchanged means none of theirs did. Scales
    // elsewhere, a blinking eye's, change nearly every frame.
    static std::uint64_t physicsScaleChanges() { return physicsScaleChanges_; }
    // Driven by clips, or by the defaults a state without them writes back.
    void markAnimated() { animated_ = true; }
    // Bumped whenever the local pose of a transform marked animated may have
    // been written: unchanged means defaults found in place are there still.
    static std::uint64_t animatedWrites() { return animatedWrites_; }

  private:
    friend class Scene;
    struct World {
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        float cos = 1, sin = 0;  // of the rotation, for turning points either way
        bool mirrored() const { return (scale.x < 0) != (scale.y < 0); }
    };
    // Inline while up to date, which is nearly every call: the pose is read
    // far more often than it changes.
    const World& world() const {
        if (worldDirty_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    void invalidate();
    // Out of date and given a new version, unless it needs neither; whether it did.
    bool markMoved();
    // Whether anyone may have read the version this transform has now.
    bool versionMayBeKnown() const {
        return versionSeen_ || worldVersion_ <= versionsReadUpTo_ ||
               (holdsPhysicsUsers_ && worldVersion_ <= physicsVersionsReadUpTo_);
    }
    void noteVersionSeen() const;
    void notePhysicsUsersBelow();
    // Children a walk marking moves would stop at without changing them:
    // out of date, with a version nobody can know, and no physics below.
    // Kept by the parent so the walk need not look at them.
    std::uint64_t quietChildren() const { return quietSince_ == quietEpoch_ ? quietChildren_ : 0; }
    void noteQuiet(const Transform& child);
    // Read first: most children are not quiet, and their parents' memory stays clean.
    void noteStirred(const Transform& child) {
        std::uint64_t bit = child.slot_ < 64 ? std::uint64_t{1} << child.slot_ : 0;
        if (quietChildren_ & bit) quietChildren_ &= ~bit;
    }
    void pushStirredChildren(std::vector<Transform*>& walk) const;
    void noteLocalWrite() {
        if (animated_) ++animatedWrites_;
    }
    void renumberChildren();
    void removeChild(Transform& child);
    // What rotate() gives, from a turn's cosine and sine worked out once.
    static Vec2 turned(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

    static inline std::uint64_t versionCounter_ = 0, physicsVersion_ = 0;
    static inline std::uint64_t physicsScaleChanges_ = 0;
    static inline std::uint64_t animatedWrites_ = 0;
    // Versions up to these may have been read by someone: of any transform,
    // and of those physics uses (through latestPhysicsVersion).
    static inline std::uint64_t versionsReadUpTo_ = 0, physicsVersionsReadUpTo_ = 0;
    // Bumped when every version is read at once: no child stays quiet then.
    static inline std::uint32_t quietEpoch_ = 0;

    // What a walk down a subtree reads and writes fills the first cache line
    // (up to the parent), the local and world pose the second, when the
    // transform starts a line (GameObject keeps it so): a walk, a pose worked
    // out or read each touch one line of it.
    std::vector<Transform*> children_;
    std::uint64_t quietChildren_ = 0;  // by place among the children, the first 64
    std::uint64_t worldVersion_ = 0;
    std::uint32_t quietSince_ = 0;  // the epoch quietChildren_ was kept in
    std::uint32_t slot_ = 0;        // its place among its parent's children
    int physicsUsers_ = 0;
    mutable bool worldDirty_ = true;
    // Its version read since it was given; then so were its parents'.
    mutable bool versionSeen_ = false;
    // Physics uses it or something below it, or once did.
    bool holdsPhysicsUsers_ = false;
    bool animated_ = false;
    Transform* parent_ = nullptr;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable World world_;
    GameObject& owner_;
};

}  // namespace eng
