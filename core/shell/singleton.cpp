#include "core/shell/singleton.h"

#include <filesystem>
#include <string>

#include "core/files/user_files.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/util/log.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Singleton, eng::ExecutionOrder::Default, );

void Singleton::PrepareStorageFolders() {
    for (std::string_view name : kStorageFolders) {
        std::filesystem::path folder = userFolder(name);
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            eng::logWarning("cannot create the folder " + folder.string());
    }
}

void Singleton::onCreated() {
    if (_made || _instance) {
        scene().destroy(&gameObject());
        return;
    }
    _made = true;
    _instance = this;
    PrepareStorageFolders();
}

}  // namespace Quillmoor
