#pragma once

namespace eng {

// Where each kind of component runs among the frame's physics, per-frame and
// after-frame steps: lower first, equal ones in the order they started. Every
// component type takes its slot from here, so the frame's order reads in one
// place. Only types that step have their order felt.
namespace ExecutionOrder {

// The pointers are routed to the interface before anything else steps, so
// every later step knows whether a pointer is over the interface this frame.
inline constexpr int InterfaceEvents = -3000;
// The settings object: stored values are in place before their readers.
inline constexpr int Settings = -1000;
// The game's pointer state (pressed, dragged, over the interface), read by
// every tool.
inline constexpr int PointerState = -900;
// The grabber takes or lets go of bodies before the tools act on the pointer.
inline constexpr int Grabbing = -800;
// After the frame's updates, players pose their objects before the other
// after-frame steps read the poses...
inline constexpr int Animation = -200;
// ...and inverse kinematics then bends the posed limbs toward their targets.
inline constexpr int InverseKinematics = -190;
// Everything else.
inline constexpr int Default = 0;
// A foot's contact sensor aligns it after the body parts' own physics steps,
// so the alignment has the last word.
inline constexpr int SurfaceAlignment = 10;

static_assert(InterfaceEvents < Settings && Settings < PointerState && PointerState < Grabbing &&
              Grabbing < Animation && Animation < InverseKinematics &&
              InverseKinematics < Default && Default < SurfaceAlignment);

}  // namespace ExecutionOrder

}  // namespace eng
