#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/options/options_panel.h"
#include "core/services/spawning.h"
#include "engine/platform/preferences.h"
#include "engine/scene/layers.h"
#include "engine/time/time.h"
#include "engine/ui/group.h"
#include "tests/tools/main_scene.h"
#include "tools/toolbar/main_panel_button.h"

namespace tools_test {
namespace {

using Quillmoor::MainPanel;
using Quillmoor::MainPanelButton;

const char* const kPanels[] = {"Spawn Panel", "Affect Panel", "Build Panel", "Options Panel"};
const char* const kButtons[] = {"SpawnPanel", "AffectPanel", "BuildPanel",
                                "Grabber",    "Camera",      "OptionsPanel"};

struct ToolBarTest : MainScene {
    void SetUp() override {
        MainScene::SetUp();
        start();
    }
    bool lit(const std::string& button) {
        return widget("ToolBar/" + button)->getComponent<MainPanelButton>()->IsOutlineEnabled();
    }
    std::set<std::string> litButtons() {
        std::set<std::string> out;
        for (const char* b : kButtons)
            if (lit(b)) out.insert(b);
        return out;
    }
    std::set<std::string> openPanels() {
        std::set<std::string> out;
        for (const char* p : kPanels)
            if (find(std::string("/Canvas/") + p)->activeSelf()) out.insert(p);
        return out;
    }
};

TEST_F(ToolBarTest, PanelButtonsOpenOnePanelAtATimeAndLightUpLikeRadioButtons) {
    EXPECT_TRUE(MainPanel::GrabToolSelected);
    EXPECT_TRUE(MainPanel::CameraToolSelected);
    struct Step {
        const char* click;
        std::set<std::string> open, lit;
    };
    const Step steps[] = {
        {"SpawnPanel", {"Spawn Panel"}, {"SpawnPanel", "Grabber", "Camera"}},
        {"SpawnPanel", {}, {"Grabber", "Camera"}},
        {"SpawnPanel", {"Spawn Panel"}, {"SpawnPanel", "Grabber", "Camera"}},
        {"OptionsPanel", {"Options Panel"}, {"OptionsPanel", "Grabber", "Camera"}},
        {"AffectPanel", {"Affect Panel"}, {"AffectPanel", "Grabber", "Camera"}},
        {"Grabber", {"Affect Panel"}, {"AffectPanel", "Camera"}},
        {"BuildPanel", {"Build Panel"}, {"BuildPanel", "Camera"}},
        {"Camera", {"Build Panel"}, {"BuildPanel"}},
        {"Grabber", {"Build Panel"}, {"BuildPanel", "Grabber"}},
        {"BuildPanel", {}, {"Grabber"}},
    };
    for (const Step& s : steps) {
        click(std::string("ToolBar/") + s.click);
        frames(1);
        EXPECT_EQ(openPanels(), s.open) << "after " << s.click;
        EXPECT_EQ(litButtons(), s.lit) << "after " << s.click;
    }
    EXPECT_TRUE(MainPanel::GrabToolSelected);
    EXPECT_FALSE(MainPanel::CameraToolSelected);
}

TEST_F(ToolBarTest, ASwitchSetWithoutAClickKeepsItsToolAndOutlineInStep) {
    for (bool on : {false, true, false}) {
        eng::ui::setWidget(scene(), "ToolBar/Camera", nlohmann::json(on));
        EXPECT_EQ(MainPanel::CameraToolSelected, on);
        EXPECT_EQ(lit("Camera"), on);
        EXPECT_TRUE(lit("Grabber"));
    }
}

TEST_F(ToolBarTest, APanelThatClosesItselfLeavesTheToolBarWithNothingOpen) {
    click("ToolBar/OptionsPanel");
    click("OptionsPanel/Close");
    frames(1);
    EXPECT_TRUE(openPanels().empty());
    EXPECT_FALSE(lit("OptionsPanel"));
    click("ToolBar/OptionsPanel");
    EXPECT_EQ(openPanels(), std::set<std::string>{"Options Panel"}) << "one click opens it again";
}

TEST_F(ToolBarTest, CleaningRemovesStainsAndGarbageAndNothingElse) {
    eng::GameObject* stain = scene().createObject("Stain");
    stain->tag = "Splat";
    eng::GameObject* debris = scene().createObject("Debris");
    debris->layer = eng::Layers::index("Garbage");
    eng::GameObject* caseInABox = scene().createObject("Spent Case", &find("/Room")->transform());
    caseInABox->layer = eng::Layers::index("Garbage");
    eng::Ref<eng::GameObject> refs[] = {stain, debris, caseInABox};
    click("ToolBar/Clean");
    frames(1);
    for (auto& r : refs) EXPECT_FALSE(r) << "still there";
    EXPECT_NE(find("/Room/Floor"), nullptr);
    EXPECT_NE(find("/Canvas/ToolBar"), nullptr);
}

TEST_F(ToolBarTest, HidingTheToolBarAndThePoseMakerFadeTheirGroups) {
    MainPanel& bar = *MainPanel::Instance;
    eng::GameObject* maker = scene().createObject("Pose Maker");
    maker->setActive(false);
    bar._poseMaker = maker;
    bar.HidePanel();
    EXPECT_EQ(bar._mainPanelCanvasGroup->alpha, 0);
    bar.ShowPanel();
    EXPECT_EQ(bar._mainPanelCanvasGroup->alpha, 1);
    bar.OpenPoseMaker();
    EXPECT_EQ(bar._canvasGroup->alpha, 0);
    EXPECT_TRUE(maker->activeSelf());
    bar.ClosePoseMaker();
    EXPECT_EQ(bar._canvasGroup->alpha, 1);
    EXPECT_FALSE(maker->activeSelf());
}

TEST_F(ToolBarTest, PausingStopsTheWorldAndRestartingStartsItAgainAtFullSpeed) {
    eng::GameObject* box = Quillmoor::SpawnWithStamp("Environment/Box", {0, 6});
    eng::Ref<eng::GameObject> oldBox = box;
    click("ToolBar/BuildPanel");
    click("BuildPanel/PauseUnpause");
    float y = box->transform().position().y;
    frames(30);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(box->transform().position().y, y) << "nothing moves while paused";
    int loads = eng::SceneManager::instance().loadCount();
    click("ToolBar/RestartScene");
    frames(2);
    EXPECT_EQ(eng::SceneManager::instance().loadCount(), loads + 1);
    EXPECT_FALSE(oldBox);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_TRUE(openPanels().empty());
    EXPECT_TRUE(MainPanel::GrabToolSelected && MainPanel::CameraToolSelected);
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

struct BuildGroupTest : ToolBarTest {
    bool face(const char* name) {
        return find(std::string("/Canvas/Build Panel/Header/PauseUnpause/") + name)->activeSelf();
    }
};

TEST_F(BuildGroupTest, ClosingTheGroupWhilePausedResumesAtTheRememberedScale) {
    eng::Time::setTimeScale(0.5f);
    click("ToolBar/BuildPanel");
    EXPECT_TRUE(face("Pause"));
    EXPECT_FALSE(face("UnPause"));
    click("BuildPanel/PauseUnpause");
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_FALSE(face("Pause"));
    EXPECT_TRUE(face("UnPause"));
    click("ToolBar/BuildPanel");
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
}

TEST_F(BuildGroupTest, OpenedWhileTimeStandsStillItShowsResumeAndKeepsTimeStopped) {
    eng::Time::setTimeScale(0);
    click("ToolBar/BuildPanel");
    EXPECT_TRUE(face("UnPause"));
    EXPECT_FALSE(face("Pause"));
    click("BuildPanel/PauseUnpause");
    EXPECT_EQ(eng::Time::timeScale(), 0) << "0 was the scale to come back to";
    EXPECT_TRUE(face("Pause"));
    // Restarting from here still starts the new scene at full speed.
    click("BuildPanel/PauseUnpause");
    click("ToolBar/RestartScene");
    frames(2);
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

struct ViolenceWarningTest : MainScene {
    bool shown() { return find("/Canvas/Disabled Violence Warning")->activeSelf(); }
    std::filesystem::path preferences() { return dir.file("data") / "preferences.json"; }
    // As the options screen stores it, so the scene loads it.
    static void storeViolence(bool on) {
        eng::Preferences& prefs = eng::Preferences::instance();
        prefs.setFloat(Quillmoor::OptionsPanel::PreferenceKey("Violence"), on ? 1.0f : 0.0f);
        prefs.save();
    }
};

TEST_F(ViolenceWarningTest, ShownOnEveryStartWithViolenceOffUntilDismissedOnce) {
    struct Case {
        bool violence, readBefore, shown;
    };
    for (Case c : {Case{true, false, false}, Case{false, false, true}, Case{false, true, false}}) {
        std::filesystem::remove_all(dir.file("data"));
        std::filesystem::create_directories(dir.file("data"));
        eng::Preferences& prefs = eng::Preferences::instance();
        prefs.open(preferences());
        if (c.readBefore) prefs.setInt(MainPanel::kReadViolenceWarningKey, 1);
        storeViolence(c.violence);
        start();
        EXPECT_EQ(shown(), c.shown) << c.violence << c.readBefore;
        qm::endSession();
    }
}

TEST_F(ViolenceWarningTest, DismissingItRemembersItAcrossRestarts) {
    eng::Preferences::instance().open(preferences());
    storeViolence(false);
    start();
    ASSERT_TRUE(shown());
    click("ToolBar/RestartScene");
    frames(2);
    EXPECT_TRUE(shown()) << "not dismissed yet";
    click("Disabled Violence Warning/RemoveDisabledViolenceWarning");
    EXPECT_FALSE(shown());
    eng::Preferences stored;
    stored.open(preferences());
    EXPECT_EQ(stored.getInt(MainPanel::kReadViolenceWarningKey), 1) << "written to the file";
    click("ToolBar/RestartScene");
    frames(2);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace tools_test
