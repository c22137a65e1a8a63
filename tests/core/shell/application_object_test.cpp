#include <gtest/gtest.h>

#include <filesystem>

#include "core/shell/singleton.h"
#include "engine/scene/scene_manager.h"
#include "tests/tools/main_scene.h"

namespace {

using Quillmoor::kStorageFolders;
using Quillmoor::Singleton;

struct ApplicationObject : tools_test::MainScene {
    std::filesystem::path data() { return dir.file("data"); }
    bool allFoldersThere() {
        for (auto name : kStorageFolders)
            if (!std::filesystem::is_directory(data() / name)) return false;
        return true;
    }
    bool anyFolderThere() {
        for (auto name : kStorageFolders)
            if (std::filesystem::exists(data() / name)) return true;
        return false;
    }
};

TEST_F(ApplicationObject, StartUpMakesEveryStorageFolderThatIsMissing) {
    std::filesystem::create_directories(data() / "Weapons");
    start();
    EXPECT_TRUE(allFoldersThere());
    ASSERT_NE(find("/Application"), nullptr);
    EXPECT_EQ(Singleton::_instance.get(), find("/Application")->getComponent<Singleton>());
}

// The copy a restart brings back goes away and prepares nothing again: the
// folders removed after start-up stay removed.
TEST_F(ApplicationObject, TheCopyARestartBringsBackRemovesItselfAndMakesNoFolders) {
    start();
    for (auto name : kStorageFolders) std::filesystem::remove_all(data() / name);
    eng::SceneManager::instance().requestReload();
    frames(2);
    EXPECT_FALSE(anyFolderThere());
    EXPECT_EQ(find("/Application"), nullptr);
    EXPECT_FALSE(Singleton::_instance);
    EXPECT_NE(find("/Main Camera"), nullptr) << "the rest of the scene is rebuilt";
}

}  // namespace
