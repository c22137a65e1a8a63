#include "app/scenario.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/input_file.h"
#include "app/scenario_input.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "creations/rooms/room_file.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/ui/ui_capture.h"
#include "engine/ui/widget_automation.h"
#include "engine/util/atomic_file.h"
#include "engine/util/random.h"

namespace qm {

using json = nlohmann::json;

namespace {

// Longer runs would outlast anyone waiting for them: about two days of game time at 60 Hz.
constexpr long kMaxFrames = 10'000'000;
// A frame longer than this is no longer a frame of the game.
constexpr double kMaxFrameTime = 1;

json readScenario(const std::filesystem::path& file) {
    std::string text;
    try {
        text = readInputFile(file);
    } catch (const std::exception& e) {
        throw ScenarioError(e.what());
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw ScenarioError(file.string() + ": the scenario is empty");
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw ScenarioError(file.string() + ": bad JSON: " + e.what());
    }
}

std::string shortNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

float frameTimeOf(const json& scenario, const std::string& file) {
    if (!scenario.contains("frame_time")) return 1.0f / 60.0f;
    const json& v = scenario["frame_time"];
    // Checked as the float it runs as too: a tiny double rounds to a zero-length frame.
    double seconds = v.is_number() ? v.get<double>() : 0;
    if (!(seconds > 0 && seconds <= kMaxFrameTime) || static_cast<float>(seconds) <= 0)
        throw ScenarioError(file +
                            ": \"frame_time\" must be a number of seconds above 0, at most " +
                            shortNumber(kMaxFrameTime));
    return static_cast<float>(seconds);
}

void applySettings(const json& settings, const std::string& file) {
    if (!settings.is_object()) throw ScenarioError(file + ": \"settings\" must be an object");
    for (auto& [name, value] : settings.items()) {
        if (!Quillmoor::Settings::HasVariable(name))
            throw ScenarioError(file + ": settings: unknown setting \"" + name + "\"");
        bool number = value.is_number() || value.is_boolean();
        if (!number || !(std::abs(value.get<double>()) <= std::numeric_limits<float>::max()))
            throw ScenarioError(file + ": settings: \"" + name + "\" must be a number");
        Quillmoor::Settings::SetVariableByName(name, value.get<float>());
    }
}

eng::Vec2 point(const json& step, const char* key, const std::string& where) {
    const json& v = step.contains(key) ? step[key] : json();
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw ScenarioError(where + ": \"" + key + "\" must be two numbers");
    return {v[0].get<float>(), v[1].get<float>()};
}

void writeDump(const std::filesystem::path& file, const std::string& where) {
    try {
        eng::writeFileAtomically(file, dumpState().dump(1) + "\n");
    } catch (const std::exception& e) {
        throw ScenarioError(where + ": " + e.what());
    }
}

bool asksForScreenshots(const json& scenario) {
    if (!scenario.contains("steps") || !scenario["steps"].is_array()) return false;
    for (const json& step : scenario["steps"])
        if (step.is_object() && step.contains("screenshot")) return true;
    return false;
}

// Saving a room, by its step or from the rooms panel, writes its picture
// too; without OpenGL the room is saved without one.
bool savesRooms(const json& scenario) {
    if (!scenario.contains("steps") || !scenario["steps"].is_array()) return false;
    for (const json& step : scenario["steps"]) {
        if (!step.is_object()) continue;
        if (step.contains("save")) return true;
        const json& pressed = step.value("click", json());
        if (pressed.is_string() && pressed.get<std::string>().starts_with("RoomsPanel/"))
            return true;
    }
    return false;
}

class Runner {
  public:
    Runner(const json& scenario, std::string file, float frameTime, eng::HeadlessRenderer* renderer)
        : scenario_(scenario), file_(std::move(file)), frameTime_(frameTime), renderer_(renderer) {}

    void screenshot(const std::filesystem::path& out, const std::string& where) {
        try {
            // The renderer draws the world; the interface goes over it.
            auto picture = renderer_->captureScreen();
            eng::ui::drawInterfaceOver(*picture);
            eng::saveImageFile(*picture, out, eng::imageFormatForPath(out));
        } catch (const std::exception& e) {
            throw ScenarioError(where + ": " + e.what());
        }
    }

    void runSteps() {
        if (!scenario_.contains("steps")) return;
        if (!scenario_["steps"].is_array())
            throw ScenarioError(file_ + ": \"steps\" must be a list");
        int index = 0;
        for (const json& step : scenario_["steps"]) run(step, ++index);
    }

    void frames(long n) {
        for (long i = 0; i < n; ++i) eng::SceneManager::instance().frame(frameTime_);
    }

  private:
    void run(const json& step, int index) {
        if (!step.is_object() || step.empty())
            throw ScenarioError(file_ + ": step " + std::to_string(index) + ": not a step");
        std::string kind = step.begin().key();
        for (const char* k : {"spawn", "seconds", "frames", "pointer", "click", "set", "key",
                              "dump", "screenshot", "save", "load"})
            if (step.contains(k)) kind = k;
        std::string where = file_ + ": step " + std::to_string(index) + " (" + kind + ")";
        if (kind == "spawn") return spawn(step, where);
        if (kind == "seconds") return seconds(step["seconds"], where);
        if (kind == "frames") {
            const json& n = step["frames"];
            if (!n.is_number_integer() || !inFrameRange(n.get<double>()))
                throw ScenarioError(where + ": must be a whole number of frames from 0 to " +
                                    std::to_string(kMaxFrames));
            return frames(n.get<long>());
        }
        if (kind == "dump") {
            if (!step["dump"].is_string()) throw ScenarioError(where + ": must be a file name");
            return writeDump(step["dump"].get<std::string>(), where);
        }
        if (kind == "screenshot") {
            if (!step["screenshot"].is_string())
                throw ScenarioError(where + ": must be a file name");
            return screenshot(step["screenshot"].get<std::string>(), where);
        }
        if (kind == "save" || kind == "load") return room(step, kind, where);
        if (kind == "pointer") return runPointerStep(step, where);
        if (kind == "key") return runKeyStep(step, where);
        if (kind == "click" || kind == "set") return widget(step, kind, where);
        throw ScenarioError(where + ": unknown step");
    }

    static bool inFrameRange(double frames) {
        return frames >= 0 && frames <= static_cast<double>(kMaxFrames);
    }

    void seconds(const json& value, const std::string& where) {
        // NaN and overflow fail the range check, so they never become zero frames.
        double n = value.is_number() ? std::round(value.get<double>() / frameTime_) : -1;
        if (!inFrameRange(n))
            throw ScenarioError(where + ": must be a number of seconds from 0 to " +
                                shortNumber(static_cast<double>(kMaxFrames) * frameTime_));
        frames(static_cast<long>(n));
    }

    void spawn(const json& step, const std::string& where) {
        if (!step["spawn"].is_string()) throw ScenarioError(where + ": must be a template path");
        std::string path = step["spawn"].get<std::string>();
        eng::Vec2 at = step.contains("at") ? point(step, "at", where) : eng::Vec2{};
        if (!eng::Templates::exists(path))
            throw ScenarioError(where + ": unknown template \"" + path + "\"");
        try {
            Quillmoor::SpawnWithStamp(path, at);
        } catch (const eng::TemplateError& e) {
            throw ScenarioError(where + ": " + e.what());
        }
    }

    // As the rooms panel does, between frames.
    void room(const json& step, const std::string& kind, const std::string& where) {
        if (!step[kind].is_string()) throw ScenarioError(where + ": must be a file name");
        std::filesystem::path file = step[kind].get<std::string>();
        eng::Scene& scene = eng::SceneManager::instance().scene();
        try {
            if (kind == "save")
                Quillmoor::SaveRoomFile(scene, file);
            else
                Quillmoor::LoadRoomFile(scene, file);
        } catch (const std::exception& e) {
            throw ScenarioError(where + ": " + e.what());
        }
    }

    // Widgets are driven between frames; their events act at once.
    void widget(const json& step, const std::string& kind, const std::string& where) {
        if (!step[kind].is_string()) throw ScenarioError(where + ": must be a widget path");
        if (kind == "set" && !step.contains("value"))
            throw ScenarioError(where + ": needs a \"value\"");
        const eng::Scene& scene = eng::SceneManager::instance().scene();
        try {
            if (kind == "click")
                eng::ui::clickWidget(scene, step[kind].get<std::string>());
            else
                eng::ui::setWidget(scene, step[kind].get<std::string>(), step["value"]);
        } catch (const eng::ui::WidgetError& e) {
            throw ScenarioError(where + ": " + e.what());
        }
    }

    const json& scenario_;
    std::string file_;
    float frameTime_;
    eng::HeadlessRenderer* renderer_;
};

}  // namespace

void runScenario(const ScenarioRun& run) {
    std::string file = run.scenario.string();
    json scenario = readScenario(run.scenario);
    if (!scenario.is_object()) throw ScenarioError(file + ": a scenario is a JSON object");
    for (auto& [key, value] : scenario.items())
        if (key != "settings" && key != "frame_time" && key != "seed" && key != "steps")
            throw ScenarioError(file + ": unknown key \"" + key + "\"");
    float frameTime = frameTimeOf(scenario, file);
    std::uint64_t seed = 1;
    if (scenario.contains("seed")) {
        if (!scenario["seed"].is_number_integer())
            throw ScenarioError(file + ": \"seed\" must be a whole number");
        seed = scenario["seed"].get<std::uint64_t>();
    }
    // Drawing costs time: only runs that capture get a renderer.
    std::unique_ptr<eng::HeadlessRenderer> renderer;
    if (run.screenshot || asksForScreenshots(scenario)) {
        std::string why;
        renderer = eng::HeadlessRenderer::create(&why);
        if (!renderer) throw ScenarioError(file + ": cannot draw screenshots: " + why);
    } else if (savesRooms(scenario)) {
        renderer = eng::HeadlessRenderer::create();
    }

    Session session({.headless = true, .dataDir = run.dataDir});
    eng::Random::seed(seed);
    eng::Time::reset();
    json settings = scenario.value("settings", json::object());
    applySettings(settings, file);
    try {
        loadMainScene();
    } catch (const eng::TemplateError& e) {
        throw ScenarioError(e.what());
    }
    // Stored preferences load into the settings with the scene; the scenario's win.
    applySettings(settings, file);
    if (run.room) {
        try {
            openRoom(*run.room);
        } catch (const std::exception& e) {
            throw ScenarioError("--room " + run.room->string() + ": " + e.what());
        }
    }

    Runner runner(scenario, file, frameTime, renderer.get());
    runner.runSteps();
    if (run.dump) writeDump(*run.dump, file + ": --dump");
    if (run.screenshot) runner.screenshot(*run.screenshot, file + ": --screenshot");
}

}  // namespace qm
