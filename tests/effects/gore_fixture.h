#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "effects/stains/splatter.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/widget_automation.h"
#include "tests/ragdoll/game_fixture.h"

namespace effects_test {

// The whole game headless with its room, plus what the stains lie on and a
// picture of the screen.
class GoreTest : public ragdoll_test::GameTest {
  protected:
    GoreTest() : GameTest("qm_gore_test") {}

    // Stains by what they lie on: the splatter object's name.
    int stainsOn(const std::string& name) {
        int n = 0;
        for (const auto& r : Quillmoor::Splatter::SplatsRenderers())
            if (r && r->transform().parent() && r->transform().parent()->gameObject().name == name)
                ++n;
        return n;
    }
    int stains() {
        int n = 0;
        for (const auto& r : Quillmoor::Splatter::SplatsRenderers())
            if (r) ++n;
        return n;
    }
    void click(const std::string& widget) { eng::ui::clickWidget(scene(), widget); }
    void look(eng::Vec2 at, float halfHeight) {
        eng::Camera* view = Quillmoor::Camera::ViewCamera();
        view->transform().setPosition(at);
        view->orthographicSize = halfHeight;
    }

    // The screen now, or none without OpenGL; kept under QM_PICTURE_DIR to be looked at.
    std::unique_ptr<eng::Texture> screen(const std::string& name) {
        if (!renderer_) renderer_ = eng::HeadlessRenderer::create();
        if (!renderer_) return nullptr;
        auto picture = renderer_->captureScreen();
        if (const char* dir = std::getenv("QM_PICTURE_DIR"))
            eng::saveImageFile(*picture, std::string(dir) + "/" + name + ".png",
                               eng::ImageFormat::Png);
        return picture;
    }
    // Pixels of blood's dark red, in steps of 2 over a box of the screen.
    static int bloodPixels(const eng::Texture& t, int x0 = 0, int y0 = 0, int x1 = -1,
                           int y1 = -1) {
        if (x1 < 0) x1 = t.width();
        if (y1 < 0) y1 = t.height();
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                eng::Color32 c = t.getPixel32(x, y);
                if (c.r > 70 && c.r > 3 * c.g && c.r > 3 * c.b) ++n;
            }
        return n;
    }

  private:
    std::unique_ptr<eng::HeadlessRenderer> renderer_;
};

}  // namespace effects_test
