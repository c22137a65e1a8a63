#include "items/glass/glass.h"

#include "engine/audio/audio_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Glass, eng::ExecutionOrder::Default, f("_rigidBody", &Glass::_rigidBody);
                  f("_collider", &Glass::_collider); f("BreakSounds", &Glass::BreakSounds);
                  f("ShardBreakSounds", &Glass::ShardBreakSounds);
                  f("_previousBreakShards", &Glass::_previousBreakShards);
                  f("_spriteRenderer", &Glass::_spriteRenderer));

void Glass::onCreated() {}
void Glass::onContactBegin(const eng::Collision&) {}
void Glass::Explode(eng::Vec2, float) {}

}  // namespace Quillmoor
