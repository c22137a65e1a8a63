#pragma once
#include <array>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

// The user folders that hold saved work; made at start-up so that every
// saver and gallery can count on them.
inline constexpr std::array<std::string_view, 4> kStorageFolders{"Blueprints", "Posimations",
                                                                 "Weapons", "Rooms"};

// The application object: the first one made in the process prepares the
// storage folders. A restart rebuilds every scene object, so the claim is kept
// by the process, not by the scene: every later application object is a
// copy brought back by a reload, and removes itself without doing anything.
class Singleton : public eng::Component {
    QM_COMPONENT(Singleton)
  public:
    static inline eng::Ref<Singleton> _instance;
    // Whether the process has made its application object.
    static inline bool _made = false;

    static void PrepareStorageFolders();
    static void ResetStatics() {
        _instance.reset();
        _made = false;
    }

    void onCreated() override;
};

}  // namespace Quillmoor
