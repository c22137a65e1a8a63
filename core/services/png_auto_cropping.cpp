#include "core/services/png_auto_cropping.h"

#include "engine/render/texture.h"

namespace Quillmoor {
namespace {

bool rowVisible(const eng::Texture& t, int y) {
    for (int x = 0; x < t.width(); ++x)
        if (t.getPixel32(x, y).a != 0) return true;
    return false;
}

bool columnVisible(const eng::Texture& t, int x) {
    for (int y = 0; y < t.height(); ++y)
        if (t.getPixel32(x, y).a != 0) return true;
    return false;
}

}  // namespace

std::unique_ptr<eng::Texture> PngAutoCropping::GetCroppedTexture(const eng::Texture& t) {
    int w = t.width(), h = t.height();
    int bottom = 0, top = 0, left = 0, right = 0;
    for (int y = 0; y < h; ++y)
        if (rowVisible(t, y)) {
            bottom = y;
            break;
        }
    for (int y = h - 1; y >= 0; --y)
        if (rowVisible(t, y)) {
            top = y;
            break;
        }
    for (int x = 0; x < w; ++x)
        if (columnVisible(t, x)) {
            left = x;
            break;
        }
    for (int x = w - 1; x >= left; --x)
        if (columnVisible(t, x)) {
            right = x;
            break;
        }
    // With nothing visible every edge stays 0, and Right may sit left of Left.
    int cw = std::max(1, right - left + 1), ch = std::max(1, top - bottom + 1);
    auto out = std::make_unique<eng::Texture>(cw, ch, t.format(), t.mipmaps());
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) out->setPixel32(x, y, t.getPixel32(left + x, bottom + y));
    out->apply();
    return out;
}

}  // namespace Quillmoor
