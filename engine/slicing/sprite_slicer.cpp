#include "engine/slicing/sprite_slicer.h"

#include <cmath>
#include <cstring>

#include "engine/geometry/polygon_slicing.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/util/random.h"

namespace eng {
namespace {

// The picture to cut: an outline in world space, how the texture lies on it,
// and how it is drawn.
struct Picture {
    Polygon outline;
    // World point to texture coordinate (affine).
    Vec2 uvOrigin, uvPerX, uvPerY;
    std::shared_ptr<Sprite> sprite;
    const Renderer* renderer = nullptr;
    Color color;
    Vec2 uvAt(Vec2 world) const { return uvOrigin + uvPerX * world.x + uvPerY * world.y; }
};

// The affine map that sends the points o, o + a, o + b to the coordinates
// uo, ua, ub; false when a and b do not span the plane.
bool affineMap(Vec2 o, Vec2 a, Vec2 b, Vec2 uo, Vec2 ua, Vec2 ub, Picture& out) {
    const float det = cross(a, b);
    if (!(std::fabs(det) > 1e-12f)) return false;
    // World offset w = s a + t b: s = cross(w, b) / det, t = cross(a, w) / det.
    const Vec2 du = ua - uo, dv = ub - uo;
    out.uvPerX = (du * b.y - dv * a.y) / det;
    out.uvPerY = (dv * a.x - du * b.x) / det;
    out.uvOrigin = uo - out.uvPerX * o.x - out.uvPerY * o.y;
    return true;
}

bool fromSprite(const SpriteRenderer& r, Picture& out) {
    Vec2 c[4];
    if (!r.sprite() || !r.worldCorners(c)) return false;
    const Vec2 lo = r.sprite()->uvMin(), hi = r.sprite()->uvMax();
    out.outline.assign(c, c + 4);
    out.sprite = r.sprite();
    out.renderer = &r;
    out.color = r.color;
    return affineMap(c[0], c[1] - c[0], c[3] - c[0], lo, {hi.x, lo.y}, {lo.x, hi.y}, out);
}

bool fromMesh(const MeshRenderer& r, Picture& out) {
    if (!r.sprite() || r.outline().size() < 3) return false;
    const Transform& t = r.transform();
    for (Vec2 local : r.outline()) out.outline.push_back(t.transformPoint(local));
    out.sprite = r.sprite();
    out.renderer = &r;
    out.color = r.color;
    const Vec2 o = t.position().xy();
    const Vec2 a = t.transformVector({1, 0}), b = t.transformVector({0, 1});
    return affineMap(o, a, b, r.uvAt({0, 0}), r.uvAt({1, 0}), r.uvAt({0, 1}), out);
}

bool pictureOf(GameObject& object, Picture& out) {
    if (auto* mesh = object.getComponentInChildren<MeshRenderer>())
        if (mesh->enabled() && fromMesh(*mesh, out)) return isSimplePolygon(out.outline);
    out = {};
    if (auto* sprite = object.getComponentInChildren<SpriteRenderer>())
        if (sprite->enabled() && fromSprite(*sprite, out)) return isSimplePolygon(out.outline);
    return false;
}

// Cracks spread evenly round the centre, each turned a little at random, so
// no gap between two reaches half a turn.
std::vector<float> crackAngles(int cuts) {
    std::vector<float> angles;
    const float step = 360.0f / float(cuts), start = Random::range(0.0f, 360.0f);
    for (int i = 0; i < cuts; ++i)
        angles.push_back(start + step * (float(i) + Random::range(-0.2f, 0.2f)));
    return angles;
}

struct Source {
    std::string name, tag;
    int layer = 0;
    const RigidBody* body = nullptr;
    const Collider* collider = nullptr;
    float area = 0;
};

GameObject* makePiece(Scene& scene, const Source& from, const Picture& picture,
                      const Polygon& world, float force, Vec2 centre) {
    const Vec2 middle = centroid(world);
    GameObject* piece = scene.createObject(from.name + " Piece");
    piece->tag = from.tag;
    piece->layer = from.layer;
    piece->transform().setPosition(Vec3{middle, picture.renderer->transform().position().z});
    Polygon local;
    for (Vec2 p : world) local.push_back(p - middle);

    auto* body = piece->addComponent<RigidBody>();
    auto* collider = piece->addComponent<PolygonCollider>();
    collider->setPaths({local});
    if (from.collider) {
        collider->setDensity(from.collider->density());
        collider->setFriction(from.collider->friction());
        collider->setBounciness(from.collider->bounciness());
    }
    if (from.body) {
        body->setUseAutoMass(from.body->useAutoMass());
        if (!from.body->useAutoMass() && from.area > 0)
            body->setMass(from.body->mass() * std::fabs(signedArea(world)) / from.area);
        body->setGravityScale(from.body->gravityScale());
        body->setVelocity(from.body->pointVelocity(middle));
        body->setAngularVelocity(from.body->angularVelocity());
    }
    if (force != 0) body->addForce((middle - centre).normalized() * force);

    auto* mesh = piece->addComponent<MeshRenderer>();
    mesh->setOutline(local);
    mesh->setSprite(picture.sprite);
    mesh->color = picture.color;
    mesh->uvOrigin = picture.uvAt(middle);
    mesh->uvPerX = picture.uvPerX;
    mesh->uvPerY = picture.uvPerY;
    mesh->setSharedMaterial(picture.renderer->sharedMaterial());
    mesh->setSortingLayerName(picture.renderer->sortingLayerName());
    mesh->setSortingOrder(picture.renderer->sortingOrder());
    return piece;
}

}  // namespace

std::vector<SlicedObject> explodeSprite(GameObject& object, int cuts, float force, Vec2 centre) {
    Picture picture;
    if (cuts < 2 || object.destroyRequested() || !pictureOf(object, picture)) return {};
    if (!PhysicsLimits::finite(centre)) centre = centroid(picture.outline);
    const float size = std::sqrt(std::fabs(signedArea(picture.outline)));
    centre = pointInside(picture.outline, centre, 0.02f * size);
    std::vector<Polygon> parts = cutIntoWedges(picture.outline, centre, crackAngles(cuts));
    if (parts.size() < 2) return {};

    Source from{object.name, object.tag, object.layer};
    from.body = object.getComponentInChildren<RigidBody>();
    for (Collider* c : object.getComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled() && !c->isTrigger()) {
            from.collider = c;
            break;
        }
    from.area = std::fabs(signedArea(picture.outline));
    // Pieces of pieces are pieces of the same thing.
    for (const char* suffix : {"(Clone)", " Piece"})
        if (from.name.ends_with(suffix)) from.name.erase(from.name.size() - std::strlen(suffix));
    SlicedObject sliced;
    for (const Polygon& part : parts)
        sliced.pieces.push_back(makePiece(object.scene(), from, picture, part, force, centre));
    object.scene().destroy(&object);
    return {std::move(sliced)};
}

}  // namespace eng
