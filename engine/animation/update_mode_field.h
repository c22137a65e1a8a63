#pragma once
// Lets an AnimationUpdateMode be a declared field; included by source files only.
#include "engine/animation/animation_update_mode.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::AnimationUpdateMode, "Normal", "UnscaledTime");
