#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "tests/support/recorder.h"
#include "tests/support/run_binary.h"

using test::Recorder;

namespace {

struct TemplatesTest : ::testing::Test {
    void SetUp() override {
        eng::Templates::setDirectory(std::string(QM_TESTS_DIR) + "/data/templates");
        Recorder::journal().clear();
    }
    void TearDown() override {
        eng::Templates::setDirectory(std::string(QM_ASSETS_DIR) + "/templates");
    }
    eng::Scene scene;
};

TEST_F(TemplatesTest, InstancesAreNamedCloneAndPlacedAtThePoint) {
    eng::GameObject* obj = eng::Templates::instantiate(scene, "Test/Base", {3, 4});
    EXPECT_EQ(obj->name, "Base(Clone)");
    EXPECT_EQ(obj->tag, "Thing");
    EXPECT_EQ(obj->transform().position().xy(), (eng::Vec2{3, 4}));
    EXPECT_EQ(obj->transform().childCount(), 2u);
    // Created and enabled ran before the call returned, fields already loaded.
    EXPECT_EQ(Recorder::journal().front(), "base:created");
}

TEST_F(TemplatesTest, ReferencesResolveRelativeToTheObjectOrTheTemplateRoot) {
    eng::GameObject* obj = eng::Templates::instantiate(scene, "Test/Base", {0, 0});
    auto* rootRec = obj->getComponent<Recorder>();
    auto* armRec = obj->transform().find("Arm")->gameObject().getComponent<Recorder>();
    EXPECT_EQ(rootRec->target.get(), &obj->transform().find("Arm")->gameObject());
    EXPECT_EQ(armRec->target.get(), &obj->transform().find("Leg")->gameObject());
}

TEST_F(TemplatesTest, ABaseTemplateIsExtendedByMergingComponentsAndChildren) {
    eng::GameObject* obj = eng::Templates::instantiate(scene, "Test/Derived", {0, 0});
    EXPECT_EQ(obj->name, "Derived(Clone)");
    auto* rec = obj->getComponent<Recorder>();
    EXPECT_EQ(rec->label, "base");
    EXPECT_EQ(rec->number, 7);
    EXPECT_EQ(obj->transform().find("Arm")->localPosition().x, 2);
    EXPECT_EQ(obj->transform().childCount(), 4u);
    eng::GameObject& tail = obj->transform().find("Tail")->gameObject();
    EXPECT_FALSE(tail.activeSelf());
    EXPECT_EQ(tail.getComponent<Recorder>()->target.get(),
              &obj->transform().find("Leg")->gameObject());
    // A nested base resolves "~/" against its own root.
    eng::Transform* nested = obj->transform().find("Nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->gameObject().name, "Nested");
    EXPECT_EQ(nested->gameObject().getComponent<Recorder>()->target.get(),
              &nested->find("Arm")->gameObject());
}

// Templates are prepared once and built many times: each clone must be built
// whole and refer only into itself, also once an earlier clone is gone.
TEST_F(TemplatesTest, EveryCloneOfATemplateIsWholeAndRefersIntoItself) {
    eng::GameObject* first = eng::Templates::instantiate(scene, "Test/Derived", {0, 0});
    scene.destroyImmediate(first);
    eng::GameObject* a = eng::Templates::instantiate(scene, "Test/Derived", {1, 0});
    eng::GameObject* b = eng::Templates::instantiate(scene, "Test/Derived", {2, 0});
    for (eng::GameObject* obj : {a, b}) {
        SCOPED_TRACE(obj->transform().position().x);
        EXPECT_EQ(obj->name, "Derived(Clone)");
        EXPECT_EQ(obj->transform().childCount(), 4u);
        EXPECT_EQ(obj->getComponent<Recorder>()->number, 7);
        EXPECT_EQ(obj->getComponent<Recorder>()->target.get(),
                  &obj->transform().find("Arm")->gameObject());
        eng::GameObject& tail = obj->transform().find("Tail")->gameObject();
        EXPECT_FALSE(tail.activeSelf());
        EXPECT_EQ(tail.getComponent<Recorder>()->label, "tail");
        EXPECT_EQ(tail.getComponent<Recorder>()->target.get(),
                  &obj->transform().find("Leg")->gameObject());
        eng::Transform* nested = obj->transform().find("Nested");
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->gameObject().getComponent<Recorder>()->target.get(),
                  &nested->find("Arm")->gameObject());
    }
}

TEST_F(TemplatesTest, AChangedTemplateIsBuiltAnewOnceTheCacheIsCleared) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path / "Test");
    auto write = [&](const char* tag) {
        dir.write("Test/Changing.json", std::string(R"({ "name": "Changing", "tag": ")") + tag +
                                            R"(", "components": [ { "type": "Recorder",
                "fields": { "label": ")" + tag +
                                            R"(" } } ] })");
    };
    eng::Templates::setDirectory(dir.path);
    write("Before");
    EXPECT_EQ(eng::Templates::instantiate(scene, "Test/Changing", {0, 0})->tag, "Before");
    write("After");
    EXPECT_EQ(eng::Templates::instantiate(scene, "Test/Changing", {0, 0})->tag, "Before");
    eng::Templates::clearCache();
    eng::GameObject* obj = eng::Templates::instantiate(scene, "Test/Changing", {0, 0});
    EXPECT_EQ(obj->tag, "After");
    EXPECT_EQ(obj->getComponent<Recorder>()->label, "After");
}

TEST_F(TemplatesTest, ASceneTemplateBuildsItsRootsUnderTheirOwnNames) {
    auto roots = eng::Templates::loadScene(scene, "Test/TwoRoots");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "One");
    EXPECT_EQ(roots[0]->getComponent<Recorder>()->target.get(), roots[1]);
}

TEST_F(TemplatesTest, BadTemplatesFailWithOneLineNamingTheFileAndTheField) {
    struct Case {
        const char* path;
        const char* mentions;
    };
    const Case cases[] = {
        {"Test/BadJson", "bad JSON"},
        {"Test/UnknownComponent",
         "UnknownComponent.json: UnknownComponent/Hand: unknown component \"NoSuchThing\""},
        {"Test/UnknownField", "Recorder: unknown field \"labl\""},
        {"Test/WrongType", "Recorder.number: expected a number"},
        {"Test/Dangling", "Hand: Recorder.target: no object at \"../Missing\""},
        {"Test/Cycle", "cycle"},
        {"Test/BadLayer", "unknown layer \"Nowhere\""},
        {"Test/Missing", "no such template"},
    };
    // The second attempt meets whatever the first one kept of the template.
    for (int attempt = 0; attempt < 2; ++attempt)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " attempt " + std::to_string(attempt));
            try {
                eng::Templates::instantiate(scene, c.path, {0, 0});
                ADD_FAILURE() << "no error";
            } catch (const eng::TemplateError& e) {
                std::string msg = e.what();
                EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
                EXPECT_NE(msg.find(".json"), std::string::npos) << msg;
                EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
            }
        }
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(TemplatesTest, PathsThatLeaveTheTemplateFolderAreRefused) {
    EXPECT_FALSE(eng::Templates::exists("../Test/Base"));
    EXPECT_THROW(eng::Templates::instantiate(scene, "../templates/Test/Base", {0, 0}),
                 eng::TemplateError);
}

}  // namespace
