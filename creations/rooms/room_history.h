#pragma once
#include <cstddef>

#include "engine/scene/component.h"

namespace Quillmoor {

// Undo and redo of what the user does to the room. Each finished user action
// becomes a step: the room captured one root at a time, a root unchanged since
// the step before shared with it rather than copied. The steps are bounded by
// memory, the oldest dropped first. Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo.
class RoomHistory : public eng::Component {
    QM_COMPONENT(RoomHistory)
  public:
    static constexpr std::size_t kMemoryLimit = std::size_t{64} << 20;

    void Undo();
    void Redo();
    static bool CanUndo();
    static bool CanRedo();
    static std::size_t StepCount();
    // Bytes the steps hold, shared parts counted once.
    static std::size_t MemoryInUse();
    static void ResetStatics();
    static inline RoomHistory* Instance = nullptr;

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

  private:
    void record();
    void restoreCurrent();
    bool _actionPending = false;
    bool _begun = false;
};

}  // namespace Quillmoor
