#include "engine/animation/animation_event_receivers.h"

#include <map>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/util/log.h"

namespace eng {
namespace {
std::map<std::string, std::vector<AnimationEventReceivers::Handler>, std::less<>>& handlers() {
    static std::map<std::string, std::vector<AnimationEventReceivers::Handler>, std::less<>> all;
    return all;
}
}  // namespace

bool AnimationEventReceivers::addHandler(const std::string& function, Handler handler) {
    handlers()[function].push_back(std::move(handler));
    return true;
}

bool AnimationEventReceivers::send(GameObject& receiver, const AnimationEvent& event) {
    auto found = handlers().find(event.functionName);
    bool taken = false;
    if (found != handlers().end()) {
        // A handler may add or remove components: walk a snapshot of live ones.
        std::vector<Ref<Component>> targets;
        for (Component* c : receiver.getComponents<Component>()) targets.emplace_back(c);
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.get();
            if (!c) continue;
            for (const Handler& h : found->second) {
                bool took = false;
                Scene::safeCall(*c, "animation event", [&] { took = h(*c, event); });
                if (took) {
                    taken = true;
                    break;
                }
            }
        }
    }
    if (!taken)
        logWarning("the animation event \"" + event.functionName + "\" on " + receiver.path() +
                   " has no receiver");
    return taken;
}

}  // namespace eng
