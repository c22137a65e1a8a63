#include "construction/springs/body_link.h"

#include <cmath>

#include "core/services/time_stamper.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "items/handheld/handheld.h"
#include "ragdoll/hands/hand.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(BodyLink, eng::ExecutionOrder::Default, f("TimeStamper", &BodyLink::Stamp);
                  f("rb1", &BodyLink::rb1); f("rb2", &BodyLink::rb2); f("p1", &BodyLink::p1);
                  f("p2", &BodyLink::p2); f("_lineRenderer", &BodyLink::_lineRenderer);
                  f("_lineRendererContainer", &BodyLink::_lineRendererContainer));

namespace {

// Arccos of the normalised dot product, in degrees from 0 to 180.
float unsignedAngle(eng::Vec2 u, eng::Vec2 v) {
    float lengths = u.magnitude() * v.magnitude();
    if (lengths < 1e-15f) return 0;
    return std::acos(std::clamp(eng::dot(u, v) / lengths, -1.0f, 1.0f)) * eng::kRad2Deg;
}

}  // namespace

bool BodyLink::CanLink(const eng::RigidBody* first, eng::Vec2 firstPoint,
                       const eng::RigidBody* second, eng::Vec2 secondPoint) {
    if (!first || !second || first == second) return false;
    if (!eng::PhysicsLimits::finite(firstPoint) || !eng::PhysicsLimits::finite(secondPoint))
        return false;
    eng::Vec2 a = first->transform().transformPoint(firstPoint);
    eng::Vec2 b = second->transform().transformPoint(secondPoint);
    return eng::PhysicsLimits::finite(a) && eng::PhysicsLimits::finite(b) &&
           eng::distance(a, b) >= kShortest;
}

eng::Vec2 BodyLink::firstWorldPoint() const {
    eng::RigidBody* body = rb1.get();
    return body ? body->transform().transformPoint(p1) : eng::Vec2{};
}

eng::Vec2 BodyLink::secondWorldPoint() const {
    eng::RigidBody* body = rb2.get();
    return body ? body->transform().transformPoint(p2) : eng::Vec2{};
}

void BodyLink::onCreated() {
    eng::GameObject* container = scene().createObject(containerName());
    _lineRendererContainer = container;
    eng::LineRenderer* line = container->addComponent<eng::LineRenderer>();
    line->setEnabled(false);
    _lineRenderer = line;
}

bool BodyLink::begin(eng::RigidBody* first, eng::Vec2 firstPoint, eng::RigidBody* second,
                     eng::Vec2 secondPoint) {
    if (!CanLink(first, firstPoint, second, secondPoint)) {
        scene().destroy(this);
        return false;
    }
    Stamp = gameObject().addComponent<TimeStamper>();
    rb1 = first;
    rb2 = second;
    p1 = firstPoint;
    p2 = secondPoint;
    return true;
}

void BodyLink::styleLine(float width, const std::string& material, eng::Color color) {
    eng::LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    line->startWidth = width;
    line->endWidth = width;
    line->setMaterialPath(material);
    line->startColor = color;
    line->endColor = color;
    line->textureMode = eng::LineTextureMode::Tile;
    line->tileLength = width * 2;
    line->setSortingLayerName("Behind Stickman");
    line->points = {eng::Vec3{firstWorldPoint(), 0}, eng::Vec3{secondWorldPoint(), 0}};
    line->setEnabled(true);
}

// A spear's slider runs along the spear, whatever way the link was drawn.
void BodyLink::alignSlider(eng::SliderJoint& slider) const {
    eng::RigidBody* body = rb1.get();
    if (!body) return;
    eng::GameObject& owner = body->gameObject();
    if (owner.name.find("Spear") == std::string::npos) return;
    Handheld* handheld = owner.getComponentInChildren<Handheld>();
    if (!handheld || !handheld->A || !handheld->B) return;
    eng::Vec2 along =
        handheld->B->transform().position().xy() - handheld->A->transform().position().xy();
    slider.setAutoConfigureAngle(false);
    slider.setAngle(-unsignedAngle(secondWorldPoint() - firstWorldPoint(), along));
}

void BodyLink::onLateUpdate() {
    eng::RigidBody* first = rb1.get();
    eng::RigidBody* second = rb2.get();
    if (!first || !second || !first->gameObject().activeInHierarchy() ||
        !second->gameObject().activeInHierarchy()) {
        scene().destroy(this);
        return;
    }
    if (eng::LineRenderer* line = _lineRenderer.get())
        line->points = {eng::Vec3{firstWorldPoint(), 0}, eng::Vec3{secondWorldPoint(), 0}};
}

void BodyLink::onDestroyed() {
    if (eng::GameObject* container = _lineRendererContainer.get()) scene().destroy(container);
    destroyJoints();
    if (TimeStamper* stamp = Stamp.get()) scene().destroy(stamp);
}

}  // namespace Quillmoor
