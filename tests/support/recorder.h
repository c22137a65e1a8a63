#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace test {

// Writes every lifecycle call it receives into one shared journal.
class Recorder : public eng::Component {
    QM_COMPONENT(Recorder)
  public:
    static std::vector<std::string>& journal();
    std::string label = "r";
    int number = 0;
    eng::Ref<eng::GameObject> target;

    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onFirstFrame() override { note("first"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onPhysicsStep() override { note("step"); }
    void onDestroyed() override { note("destroyed"); }

  private:
    void note(const char* what) { journal().push_back(label + ":" + what); }
};

}  // namespace test
