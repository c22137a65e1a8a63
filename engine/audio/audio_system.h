#pragma once
#include <functional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/scene_system.h"

namespace eng {

class AudioSource;

// Keeps the playing voices in step with their sources after each frame and
// drives the silent device by the frame's real time. One instance serves
// whichever scene is running; the scene's owner adds it with addSystem.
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
    std::vector<AudioSource*> sources_;  // enabled sources; they leave when disabled
};

}  // namespace eng
