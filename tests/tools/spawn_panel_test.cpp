#include <set>

#include "core/services/time_stamper.h"
#include "engine/platform/localization.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/templates/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/tools/main_scene.h"
#include "tools/spawning/catalogue.h"
#include "tools/spawning/catalogue_group.h"

namespace tools_test {
namespace {

using Quillmoor::Catalogue;
using Quillmoor::CatalogueGroup;
using Quillmoor::SpawnPanel;

struct CatalogueTest : MainScene {
    void SetUp() override {
        MainScene::SetUp();
        start();
        click("ToolBar/SpawnPanel");
        frames(1);
    }
    SpawnPanel& panel() { return *find("/Canvas/Spawn Panel")->getComponent<SpawnPanel>(); }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (auto* g : panel().gameObject().getComponentsInChildren<CatalogueGroup>(true))
            for (auto& t : g->Templates) out.push_back(t.path);
        return out;
    }
    int placed(const std::string& name) {
        int n = 0;
        for (eng::GameObject* r : scene().roots())
            if (r->name == name + "(Clone)" && !r->destroyRequested()) ++n;
        return n;
    }
    std::string toggleLabel() { return panel()._toggleText->text; }
    bool active(const char* path) { return find(path)->activeSelf(); }
};

TEST_F(CatalogueTest, EveryListedTemplateHasOnePreviewThatChoosesIt) {
    std::set<std::string> names;
    ASSERT_FALSE(listed().empty());
    ASSERT_FALSE(eng::Localization::languages().empty());
    for (const std::string& path : listed()) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(eng::Templates::exists(path));
        EXPECT_TRUE(names.insert(Catalogue::NameOf(path)).second) << "two entries share a name";
        for (const std::string& language : eng::Localization::languages()) {
            eng::Localization::setCurrentLanguage(language);
            EXPECT_NE(eng::Localization::get(Catalogue::LabelKeyOf(path)),
                      Catalogue::LabelKeyOf(path))
                << "no label in " << language;
        }
        eng::Localization::setCurrentLanguage("English");
        click("SpawnPanel/" + Catalogue::NameOf(path));
        EXPECT_EQ(panel()._selectedTemplate.path, path);
    }
}

TEST_F(CatalogueTest, AGroupWithNothingToOfferIsLeftOut) {
    auto groups = panel().gameObject().getComponentsInChildren<CatalogueGroup>(true);
    ASSERT_FALSE(groups.empty());
    for (auto* g : groups)
        EXPECT_EQ(g->gameObject().activeSelf(), !g->Templates.empty()) << g->gameObject().name;
}

TEST_F(CatalogueTest, OneModePlacesOnceAndManyModePlacesOnEveryPress) {
    struct Case {
        bool many;
        int presses, boxes;
    };
    for (Case c : {Case{false, 3, 1}, Case{true, 3, 3}}) {
        for (eng::GameObject* r : scene().roots())
            if (r->name == "Box(Clone)") scene().destroy(r);
        if (panel()._isToggle != c.many) click("SpawnPanel/SwitchToggle");
        click("SpawnPanel/Box");
        for (int i = 0; i < c.presses; ++i) tap({1.0f + 2 * i, 6});
        EXPECT_EQ(placed("Box"), c.boxes) << (c.many ? "many" : "one");
    }
    eng::GameObject* first = nullptr;
    for (eng::GameObject* r : scene().roots())
        if (r->name == "Box(Clone)") {
            first = r;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getComponent<Quillmoor::TimeStamper>(), nullptr);
}

TEST_F(CatalogueTest, PressesOnTheInterfacePlaceNothing) {
    click("SpawnPanel/Box");
    eng::Vec2 onPanel =
        Quillmoor::Camera::ViewCamera()->screenToWorldPoint(eng::Vec2{200, 690});  // on its title
    tap(onPanel);
    EXPECT_EQ(placed("Box"), 0);
    EXPECT_EQ(panel()._selectedTemplate.path, "Environment/Box") << "still chosen";
}

TEST_F(CatalogueTest, TheModeLabelFollowsTheSwitchAndOneModeForgetsTheChoice) {
    EXPECT_EQ(toggleLabel(), eng::Localization::get(SpawnPanel::kModeOneKey));
    click("SpawnPanel/SwitchToggle");
    EXPECT_EQ(toggleLabel(), eng::Localization::get(SpawnPanel::kModeManyKey));
    click("SpawnPanel/Ball");
    click("SpawnPanel/SwitchToggle");
    EXPECT_EQ(toggleLabel(), eng::Localization::get(SpawnPanel::kModeOneKey));
    tap({0, 8});
    EXPECT_EQ(placed("Ball"), 0);
}

TEST_F(CatalogueTest, TheTapHintShowsUntilTheFirstPlacementOfTheRun) {
    const char* tapHint = "/Canvas/Tap To Place Hint";
    const char* wheelHint = "/Canvas/Wheel Tip Hint";
    click("SpawnPanel/Box");
    EXPECT_TRUE(active(tapHint));
    tap({0, 8});
    EXPECT_FALSE(active(tapHint));
    EXPECT_TRUE(SpawnPanel::_tapToPlaceMessageShown);
    click("SpawnPanel/Ball");
    EXPECT_FALSE(active(tapHint)) << "once per run";
    // A wheel has a hint of its own, until a wheel is placed.
    panel().Select("Vehicles/Wheel");
    EXPECT_TRUE(active(wheelHint));
    EXPECT_FALSE(active(tapHint));
    click("ToolBar/SpawnPanel");
    EXPECT_FALSE(active(wheelHint)) << "closing the catalogue takes its hints along";
    EXPECT_TRUE(panel()._selectedTemplate.empty());
}

TEST_F(CatalogueTest, ARestartOfTheSceneKeepsTheHintsDismissed) {
    const char* tapHint = "/Canvas/Tap To Place Hint";
    click("SpawnPanel/Box");
    tap({0, 8});
    ASSERT_FALSE(active(tapHint));
    click("ToolBar/RestartScene");
    frames(2);
    click("ToolBar/SpawnPanel");
    frames(1);
    click("SpawnPanel/Box");
    EXPECT_FALSE(active(tapHint)) << "dismissed for the run, not for the scene";
}

// Drawing needs an OpenGL context; without one the catalogue shows names only.
struct CataloguePictures : MainScene {};

TEST_F(CataloguePictures, EachPreviewShowsItsTemplateOnAClearBackground) {
    std::string why;
    auto renderer = eng::HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
    start();
    click("ToolBar/SpawnPanel");
    for (const char* name : {"Box", "Ball", "Platform"}) {
        SCOPED_TRACE(name);
        eng::GameObject* preview = widget(std::string("SpawnPanel/") + name);
        ASSERT_NE(preview, nullptr);
        auto* picture =
            preview->transform().find("Picture")->gameObject().getComponent<eng::ui::Image>();
        ASSERT_NE(picture->texture(), nullptr);
        const eng::Texture& t = *picture->texture();
        EXPECT_EQ(t.getPixel32(t.width() / 2, t.height() / 2).a, 255) << "the thing in the middle";
        EXPECT_EQ(t.getPixel32(1, 1).a, 0) << "nothing in the corner";
    }
}

}  // namespace
}  // namespace tools_test
