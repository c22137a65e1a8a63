#pragma once
// Names of the renderers' enum fields; included by their source files after
// engine/scene/fields.h.
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/strip.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::LineTextureMode, "Stretch", "Tile");
QM_ENUM_NAMES(eng::CameraClearFlags, "SolidColor", "DepthOnly", "Nothing");
QM_ENUM_NAMES(eng::ParticleSimulationSpace, "Local", "World");
QM_ENUM_NAMES(eng::ParticleShape, "Point", "Circle", "Cone", "Edge");
