#include "app/state_dump.h"

#include "core/settings/settings.h"
#include "engine/scene/dump.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace qm {

nlohmann::ordered_json dumpState() {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (auto& [name, setting] : Quillmoor::Settings::All())
        settings[name] = std::stod(std::to_string(setting->Value));
    nlohmann::ordered_json out;
    out["frame"] = eng::Time::frameCount();
    out["time"] = eng::Time::time();
    out["timeScale"] = eng::Time::timeScale();
    out["settings"] = settings;
    out["objects"] = eng::dumpObjects(eng::SceneManager::instance().scene());
    return out;
}

}  // namespace qm
