// The world's queries: rays, point and area overlaps, closest points.
#include <algorithm>
#include <unordered_map>

#include "engine/physics/box2d/convert.h"
#include "engine/physics/box2d/geometry.h"
#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_limits.h"
#include "engine/scene/game_object.h"

namespace eng {

using detail::fromB2;
using detail::toB2;

namespace {

Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

struct BoxQuery final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Candidates from the broad phase, then each kept once if `test` says so.
template <class Test>
std::vector<Collider*> collect(detail::WorldImpl& w, const b2AABB& box, unsigned mask, Test&& test,
                               std::size_t limit = SIZE_MAX) {
    if (!box.IsValid()) return {};  // a point that is not finite finds nothing
    BoxQuery q;
    w.world.QueryAABB(&q, box);
    std::uint32_t stamp = w.nextQueryStamp();
    std::vector<Collider*> out;
    for (b2Fixture* f : q.found) {
        Collider* c = colliderOf(f);
        if (detail::WorldImpl::stampOf(*c) == stamp || !w.acceptsForQuery(f, mask) || !test(*f))
            continue;
        detail::WorldImpl::stampOf(*c) = stamp;
        out.push_back(c);
        if (out.size() >= limit) break;
    }
    return out;
}

// Under a tree's top its fixtures carry the answer themselves.
bool skipsFixture(const b2Fixture& f, const Transform& skip) {
    if (!skip.parent()) return detail::inTree(f, skip.gameObject());
    return colliderOf(&f)->transform().isChildOf(skip);
}

b2AABB around(Vec2 p, float r) {
    b2AABB box;
    box.lowerBound = toB2(p - Vec2{r, r});
    box.upperBound = toB2(p + Vec2{r, r});
    return box;
}

std::vector<Collider*> pointOverlaps(detail::WorldImpl& w, Vec2 p, unsigned mask, std::size_t limit,
                                     const Transform* skip = nullptr) {
    auto test = [&](b2Fixture& f) {
        return (!skip || !skipsFixture(f, *skip)) && f.TestPoint(toB2(p));
    };
    return collect(w, around(p, 1e-4f), mask, test, limit);
}

// Walks the broad phase along the ray as b2World::RayCast does, but turns
// away fixtures the query does not take before testing their shapes.
struct RayQuery {
    detail::WorldImpl* world = nullptr;
    unsigned mask = 0;
    bool closestOnly = false;
    const Transform* skip = nullptr;
    bool skipsTree = false;  // a whole tree, told by the tree its fixtures name
    std::uint32_t skippedTree = 0;
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit>& hits;

    const b2BroadPhase& broadPhase() const { return world->world.GetContactManager().m_broadPhase; }
    b2FixtureProxy& proxyOf(int32 proxyId) const {
        return *static_cast<b2FixtureProxy*>(broadPhase().GetUserData(proxyId));
    }

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        b2FixtureProxy& proxy = proxyOf(proxyId);
        // The character's own parts first: they are most of what a probe meets.
        if (skipsTree) {
            auto read = [&] { return detail::treeOf(*proxy.fixture); };
            if (world->proxyTrees.treeOf(proxyId, read) == skippedTree) return input.maxFraction;
        } else if (skip && skipsFixture(*proxy.fixture, *skip)) {
            return input.maxFraction;
        }
        return test(input, proxy);
    }

    float test(const b2RayCastInput& input, const b2FixtureProxy& proxy) {
        b2Fixture* f = proxy.fixture;
        if (!world->acceptsForQuery(f, mask)) return input.maxFraction;
        b2RayCastOutput output;
        if (!f->RayCast(&output, input, proxy.childIndex)) return input.maxFraction;
        float fraction = output.fraction;
        Hit hit{f, (1.0f - fraction) * input.p1 + fraction * input.p2, output.normal, fraction};
        if (closestOnly) {
            hits.assign(1, hit);
            return fraction;
        }
        hits.push_back(hit);
        return input.maxFraction;
    }

    // The same hits from the leaves of the ray's column, each shape tested
    // against the whole ray. Box2D's walk settles hits at the same distance by
    // the order it meets them in, which the column does not know: then false,
    // and the walk is left to decide.
    bool castAlongColumn(const b2RayCastInput& input) {
        auto visit = [&](int32 proxyId) {
            b2FixtureProxy& proxy = proxyOf(proxyId);
            if (!skipsTree && skip && skipsFixture(*proxy.fixture, *skip)) return;
            test(input, proxy);
        };
        bool closest = closestOnly;
        closestOnly = false;
        std::uint32_t passed = skipsTree ? skippedTree : detail::VerticalRayIndex::kNoTree;
        world->verticalRays.eachLeafOnRay(broadPhase(), world->proxyTrees, input, passed, visit);
        closestOnly = closest;
        sortByFraction();
        std::size_t compared = closestOnly ? std::min<std::size_t>(hits.size(), 2) : hits.size();
        for (std::size_t i = 1; i < compared; ++i)
            if (hits[i].fraction - hits[i - 1].fraction <= kTie) return false;
        if (closestOnly && hits.size() > 1) hits.resize(1);
        return true;
    }

    void sortByFraction() {
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
    }

    // Hits this close may come from the walk in either order: it tests later
    // shapes against a ray cut short at the nearest so far, and a shape may
    // round against that differently.
    static constexpr float kTie = 1e-6f;
};

bool castsAlongColumn(const detail::WorldImpl& w, const b2RayCastInput& input) {
    return w.verticalRays.enabled && input.p1.x == input.p2.x && !w.world.IsLocked();
}

}  // namespace

// The hits into `out`, nearest first.
void castRay(detail::WorldImpl& w, Vec2 origin, Vec2 direction, float distance, unsigned mask,
             bool closestOnly, const Transform* skip, std::vector<RaycastHit>& out) {
    out.clear();
    if (!PhysicsLimits::finite(origin) || !PhysicsLimits::finite(direction) || std::isnan(distance))
        return;
    w.prepare();
    Vec2 d = direction.normalized();
    if (w.owner.queriesStartInColliders) {
        for (Collider* c : pointOverlaps(w, origin, mask, closestOnly ? 1 : SIZE_MAX, skip))
            out.push_back({c, c->attachedRigidBody(), origin, -d, 0, 0});
        if (closestOnly && !out.empty()) return;
    }
    if (d == Vec2{} || !(distance > 0)) return;
    // An endless ray is cast far beyond any room.
    float length = std::min(distance, 1e5f);
    // Rays come thousands a frame and nothing casts one meanwhile: they share
    // their buffers.
    thread_local std::vector<RayQuery::Hit> hits;
    hits.clear();
    RayQuery q{.hits = hits};
    q.world = &w;
    q.mask = mask;
    q.closestOnly = closestOnly;
    q.skip = skip;
    q.skipsTree = skip && !skip->parent();
    if (q.skipsTree) q.skippedTree = skip->gameObject().slot();
    b2RayCastInput input;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + d * length);
    input.maxFraction = 1;
    // Box2D asserts on a ray that does not move: far out a short one rounds away.
    if (!((input.p2 - input.p1).LengthSquared() > 0.0f)) return;
    if (!castsAlongColumn(w, input) || !q.castAlongColumn(input)) {
        hits.clear();
        q.broadPhase().RayCast(&q, input);
        q.sortByFraction();
    }
    // One hit per collider: the nearest of its shapes.
    thread_local std::vector<const Collider*> seen;
    seen.clear();
    for (const RaycastHit& r : out) seen.push_back(r.collider.get());
    for (const RayQuery::Hit& h : q.hits) {
        Collider* c = colliderOf(h.fixture);
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        float travelled = h.fraction * length;
        out.push_back({c, c->attachedRigidBody(), fromB2(h.point), fromB2(h.normal), travelled,
                       distance < kInfinity ? travelled / distance : h.fraction});
    }
}

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, unsigned mask,
                                 const Transform* skip) {
    // The character's probes ask for the nearest hit hundreds of times a step.
    thread_local std::vector<RaycastHit> hits;
    castRay(*impl_, origin, direction, distance, mask, true, skip, hits);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                 unsigned mask, const Transform* skip) {
    std::vector<RaycastHit> hits;
    castRay(*impl_, origin, direction, distance, mask, false, skip, hits);
    return hits;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, unsigned mask) {
    impl_->prepare();
    auto found = pointOverlaps(*impl_, point, mask, 1);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider*> PhysicsWorld::overlapPointAll(Vec2 point, unsigned mask) {
    impl_->prepare();
    return pointOverlaps(*impl_, point, mask, SIZE_MAX);
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, unsigned mask) {
    impl_->prepare();
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    return collect(*impl_, around(center, circle.m_radius), mask,
                   [&](b2Fixture& f) { return detail::overlaps(f, circle, identity); });
}

std::vector<Collider*> PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                   unsigned mask) {
    impl_->prepare();
    float hx = std::max(std::fabs(size.x) * 0.5f, 1e-4f);
    float hy = std::max(std::fabs(size.y) * 0.5f, 1e-4f);
    b2PolygonShape box;
    box.SetAsBox(hx, hy, toB2(center), angle * kDeg2Rad);
    box.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB bounds;
    box.ComputeAABB(&bounds, identity, 0);
    return collect(*impl_, bounds, mask,
                   [&](b2Fixture& f) { return detail::overlaps(f, box, identity); });
}

std::vector<Collider*> PhysicsWorld::overlapCollider(Ref<Collider> ref, unsigned mask) {
    Collider* self = ref.get();
    if (!self) return {};
    impl_->prepare();
    std::vector<Collider*> out;
    std::uint32_t stamp = impl_->nextQueryStamp();
    detail::WorldImpl::stampOf(*self) = stamp;
    for (b2Fixture* own : detail::WorldImpl::fixturesOf(*self)) {
        const b2Shape* shape = own->GetShape();
        const b2Transform& xf = own->GetBody()->GetTransform();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, i);
            BoxQuery q;
            impl_->world.QueryAABB(&q, box);
            for (b2Fixture* f : q.found) {
                Collider* c = colliderOf(f);
                if (detail::WorldImpl::stampOf(*c) == stamp || !impl_->acceptsForQuery(f, mask))
                    continue;
                if (!detail::overlaps(*f, *shape, xf)) continue;
                detail::WorldImpl::stampOf(*c) = stamp;
                out.push_back(c);
            }
        }
    }
    return out;
}

Vec2 PhysicsWorld::closestPoint(Vec2 point, Ref<Collider> collider) {
    Collider* c = collider.get();
    return c ? c->closestPoint(point) : point;
}

ColliderDistance PhysicsWorld::distance(Ref<Collider> a, Ref<Collider> b) {
    Collider* c = a.get();
    return c ? c->distance(b) : ColliderDistance{};
}

}  // namespace eng
