#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/util/prefetch.h"

namespace eng {
std::uint64_t Transform::latestVersion() {
    versionsReadUpTo_ = versionCounter_;
    ++quietEpoch_;
    return versionCounter_;
}

std::uint64_t Transform::latestPhysicsVersion() {
    physicsVersionsReadUpTo_ = versionCounter_;
    return physicsVersion_;
}

// Parents first met seen have theirs seen already.
void Transform::noteVersionSeen() const {
    for (const Transform* t = this; t && !t->versionSeen_; t = t->parent_) {
        t->versionSeen_ = true;
        if (t->parent_) t->parent_->noteStirred(*t);
    }
}

void Transform::addPhysicsUser() {
    ++physicsUsers_;
    notePhysicsUsersBelow();
}

void Transform::notePhysicsUsersBelow() {
    for (Transform* t = this; t && !t->holdsPhysicsUsers_; t = t->parent_) {
        t->holdsPhysicsUsers_ = true;
        if (t->parent_) t->parent_->noteStirred(*t);
    }
}

void Transform::noteQuiet(const Transform& child) {
    if (child.slot_ >= 64 || child.holdsPhysicsUsers_) return;
    if (quietSince_ != quietEpoch_) {
        quietChildren_ = 0;
        quietSince_ = quietEpoch_;
    }
    quietChildren_ |= std::uint64_t{1} << child.slot_;
}

// After the list changed: places are given again, and nobody is taken for quiet.
void Transform::renumberChildren() {
    quietChildren_ = 0;
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->slot_ = static_cast<std::uint32_t>(i);
}

void Transform::removeChild(Transform& child) {
    std::erase(children_, &child);
    renumberChildren();
}

namespace {
Vec2 turnedBack(Vec2 v, float c, float s) {
    return {v.x * c + v.y * s, v.y * c - v.x * s};
}
}  // namespace

void Transform::refreshWorld() const {
    float turnedBefore = world_.rotation;
    if (!parent_) {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    } else {
        parent_->noteStirred(*this);
        const World& p = parent_->world();
        Vec2 local{localPosition_.x * p.scale.x, localPosition_.y * p.scale.y};
        Vec2 pos = p.position.xy() + turned(local, p.cos, p.sin);
        world_.position = {pos, p.position.z + localPosition_.z * p.scale.z};
        world_.rotation = p.rotation + (p.mirrored() ? -localRotation_ : localRotation_);
        world_.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y,
                        p.scale.z * localScale_.z};
    }
    // Moved without turning: the same bits give the same cosine and sine.
    if (!sameBits(world_.rotation, turnedBefore)) {
        world_.cos = std::cos(world_.rotation * kDeg2Rad);
        world_.sin = std::sin(world_.rotation * kDeg2Rad);
    }
    worldDirty_ = false;
}

// A transform is brought up to date only after its parents, so one that is
// out of date has its whole subtree out of date too; when nobody can have
// read its version since it was given, nobody can tell that version from a
// new one either, and the walk stops there. Nor can anyone have read one
// below it: a read counts for the parents too, and physics, reading the
// newest of its transforms' versions, counts only where it has some below.
// So writing many poses of one hierarchy, parents first, walks it once, and a
// pose skeleton turned after physics looked is not walked again.
bool Transform::markMoved() {
    if (worldDirty_ && !versionMayBeKnown()) return false;
    worldDirty_ = true;
    versionSeen_ = false;
    worldVersion_ = ++versionCounter_;
    if (physicsUsers_ > 0) physicsVersion_ = worldVersion_;
    return true;
}

// Level by level, not depth first: each transform lies in memory of its own,
// and is asked for as it joins the walk, well before its turn comes. The same
// transforms are marked as depth first would mark them.
//
// Children that are quiet, whom the walk would stop at, it does not even look
// at: most of a ragdoll's subtree is sprites nobody reads between its writes.
void Transform::invalidate() {
    if (!markMoved() || children_.empty()) return;
    static std::vector<Transform*> walk;
    std::size_t start = walk.size();  // nothing else walks meanwhile, but stay nestable
    pushStirredChildren(walk);
    for (std::size_t i = start; i < walk.size(); ++i) {
        Transform* t = walk[i];
        bool moved = t->markMoved();
        t->parent_->noteQuiet(*t);
        if (moved && !t->children_.empty()) t->pushStirredChildren(walk);
    }
    walk.resize(start);
}

void Transform::pushStirredChildren(std::vector<Transform*>& walk) const {
    std::uint64_t quiet = quietChildren();
    Transform* const* child = children_.data();
    std::size_t count = children_.size();
    for (std::size_t k = 0; k < count; ++k, quiet >>= 1) {
        if (quiet & 1) continue;
        prefetch(child[k]);
        walk.push_back(child[k]);
    }
}

void Transform::setLocalPosition(Vec3 p) {
    noteLocalWrite();
    localPosition_ = p;
    invalidate();
}
void Transform::setLocalRotation(float degrees) {
    noteLocalWrite();
    localRotation_ = degrees;
    invalidate();
}
void Transform::setLocalScale(Vec3 s) {
    if (holdsPhysicsUsers_ && !sameBits(s, localScale_)) ++physicsScaleChanges_;
    noteLocalWrite();
    localScale_ = s;
    invalidate();
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec2 local = parent_->inverseTransformPoint(p.xy());
    const World& pw = parent_->world();
    float z = pw.scale.z != 0 ? (p.z - pw.position.z) / pw.scale.z : localPosition_.z;
    setLocalPosition({local, z});
}

void Transform::setRotation(float degrees) {
    if (!parent_) {
        setLocalRotation(degrees);
        return;
    }
    const World& pw = parent_->world();
    float rel = degrees - pw.rotation;
    setLocalRotation(pw.mirrored() ? -rel : rel);
}

void Transform::setPositionAndRotation(Vec3 p, float degrees) {
    noteLocalWrite();
    if (!parent_) {
        localPosition_ = p;
        localRotation_ = degrees;
        invalidate();
        return;
    }
    const World& pw = parent_->world();
    Vec2 local = parent_->inverseTransformPoint(p.xy());
    float z = pw.scale.z != 0 ? (p.z - pw.position.z) / pw.scale.z : localPosition_.z;
    float rel = degrees - pw.rotation;
    localPosition_ = {local, z};
    localRotation_ = pw.mirrored() ? -rel : rel;
    invalidate();
}

Vec2 Transform::inverseTransformVector(Vec2 v) const {
    const World& w = world();
    Vec2 r = turnedBack(v, w.cos, w.sin);
    return {w.scale.x != 0 ? r.x / w.scale.x : 0, w.scale.y != 0 ? r.y / w.scale.y : 0};
}
Vec2 Transform::inverseTransformPoint(Vec2 p) const {
    return inverseTransformVector(p - position().xy());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("a transform cannot become its own descendant");
    Vec3 pos = position();
    float rot = rotation();
    Vec3 scale = lossyScale();
    GameObject& obj = gameObject();
    obj.beforeParentChange();
    if (parent_) parent_->removeChild(*this);
    parent_ = parent;
    if (holdsPhysicsUsers_) ++physicsScaleChanges_;
    if (parent_) {
        slot_ = static_cast<std::uint32_t>(parent_->children_.size());
        parent_->children_.push_back(this);
        parent_->noteStirred(*this);
    }
    if (parent_ && holdsPhysicsUsers_) parent_->notePhysicsUsersBelow();
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        noteLocalWrite();
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        invalidate();
        setPosition(pos);
        setRotation(rot);
    } else {
        invalidate();
    }
    obj.afterParentChange();
}

int Transform::siblingIndex() const {
    if (!parent_) return gameObject().rootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    parent_->renumberChildren();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::find(const std::string& path) {
    Transform* t = this;
    std::size_t start = 0;
    while (t && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            t = t->parent_;
        } else if (!part.empty() && part != ".") {
            Transform* next = nullptr;
            for (Transform* c : t->children_)
                if (c->gameObject().name == part) {
                    next = c;
                    break;
                }
            t = next;
        }
        start = end + 1;
    }
    return t;
}

}  // namespace eng
