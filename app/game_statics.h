#pragma once

namespace qm {

// Puts every static of the game that a run changes back as it is when the
// process starts: the settings, the shared pointer's flags and hook, the main
// camera, the grabber's view, the control panel's view, the tool bar's
// switches, the grabbed object and the one-time hints, subsystem by
// subsystem from the lowest folder up.
//
// For tests and benchmarks, between scenes, with no scene alive. The game
// never calls it: a restart of the scene keeps what lives for the process
// (the settings, hints shown once).
//
// Left alone: what start-up registers (watched busy flags, the camera gate,
// the stain and posimation hooks) and caches of loaded content, which hold for
// the whole process; Instance pointers, event listeners and the lists of live
// stamped objects and splats, which their components undo as they go.
void resetGameStatics();

}  // namespace qm
