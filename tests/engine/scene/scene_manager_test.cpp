#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/templates/templates.h"
#include "tests/support/recorder.h"

namespace {

TEST(SceneManagerTest, ARestartAskedForDuringAFrameRebuildsTheSceneAfterIt) {
    eng::Templates::setDirectory(std::string(QM_TESTS_DIR) + "/data/templates");
    auto& manager = eng::SceneManager::instance();
    manager.load("Test/TwoRoots");
    eng::Ref<eng::GameObject> first = manager.scene().roots().front();
    manager.scene().createObject("Extra");
    manager.requestReload();
    EXPECT_TRUE(first);
    manager.frame(0.02f);
    EXPECT_FALSE(first);
    ASSERT_EQ(manager.scene().roots().size(), 2u);
    EXPECT_EQ(manager.scene().roots().front()->name, "One");
    manager.unload();
    eng::Templates::setDirectory(std::string(QM_ASSETS_DIR) + "/templates");
}

}  // namespace
