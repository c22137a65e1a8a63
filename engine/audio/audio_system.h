#pragma once
#include <functional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/scene_system.h"

namespace eng {

class AudioSource;

// Keeps the playing voices in step with their sources at the end of each
// frame, after its drawing, and drives the silent device by the frame's real
// time. One instance serves every scene: it joins a scene's frame with the
// first source enabled there.
class AudioSystem final : public SceneSystem {
  public:
    static AudioSystem& instance();

    // Where the listener is: the renderer sets this to the main camera's
    // position. Without it the listener stands at the origin.
    static void setListenerHook(std::function<Vec2()> hook);
    static Vec2 listenerPosition();

    void add(AudioSource& source);
    void remove(AudioSource& source);

    void endOfFrame() override;

  private:
    AudioSystem() : SceneSystem(FramePhase::Audio) {}
    std::vector<AudioSource*> sources_;  // enabled sources; they leave when disabled
};

}  // namespace eng
