#include "engine/ui/ui_capture.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_drawing.h"
#include "engine/ui/ui_frame.h"

namespace eng::ui {
namespace {

// A transparent picture the interface is drawn into; ImGui's blending leaves
// it premultiplied, ready to lay over the screen.
class Layer {
  public:
    Layer(int width, int height) : width_(width), height_(height) {
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~Layer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &colour_);
    }
    std::vector<std::uint8_t> read() const {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

  private:
    int width_, height_;
    GLuint colour_ = 0, fbo_ = 0;
};

void layOver(Texture& screen, const std::vector<std::uint8_t>& layer) {
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const std::uint8_t* p = &layer[(static_cast<std::size_t>(y) * screen.width() + x) * 4];
            if (p[3] == 0) continue;
            Color32 under = screen.getPixel32(x, y);
            auto over = [&](std::uint8_t top, std::uint8_t bottom) {
                return static_cast<std::uint8_t>(std::min(255, top + bottom * (255 - p[3]) / 255));
            };
            screen.setPixel32(x, y,
                              {over(p[0], under.r), over(p[1], under.g), over(p[2], under.b),
                               over(p[3], under.a)});
        }
}

}  // namespace

void drawInterfaceOver(Texture& screen) {
    Vec2 before = Screen::size();
    Screen::setSize({static_cast<float>(screen.width()), static_cast<float>(screen.height())});
    std::vector<std::uint8_t> pixels;
    {
        Layer layer(screen.width(), screen.height());
        UiDrawing drawing;
        // The picture's own size may differ from the frame's screen: its own layout.
        drawing.draw(UiFrame::build());
        pixels = layer.read();
    }
    Screen::setSize(before);
    layOver(screen, pixels);
}

}  // namespace eng::ui
