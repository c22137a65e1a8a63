#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace eng {
class Texture;
}

namespace Quillmoor {

// A development aid: the Space key saves a picture of the screen, interface
// included, as "shot_" + the game time in seconds + ".png" in the
// "Screenshots" folder of the user's data folder.
class screenshot : public eng::Component {
    QM_COMPONENT(screenshot)
  public:
    // The screen drawn anew at `scale` times its resolution (less when the
    // renderer cannot draw that large); nullptr when no renderer runs.
    static std::unique_ptr<eng::Texture> PictureOfScreen(int scale);
    static std::string FileName(double gameSeconds);
    // Saves a picture now; the file it goes to, or empty when nothing was drawn.
    static std::filesystem::path TakePicture();

    void onUpdate() override;
};

}  // namespace Quillmoor
