#include "engine/render/capture.h"

#include <future>
#include <mutex>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/util/atomic_file.h"
#include "engine/util/log.h"

namespace eng {
namespace {

struct Writes {
    std::mutex mutex;
    std::vector<std::future<void>> running;
    ~Writes() { finish(); }
    void finish() {
        std::vector<std::future<void>> all;
        {
            std::lock_guard lock(mutex);
            all = std::move(running);
            running.clear();
        }
        for (auto& f : all) f.wait();
    }
    void add(std::future<void> f) {
        std::lock_guard lock(mutex);
        std::erase_if(running, [](std::future<void>& w) {
            return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        running.push_back(std::move(f));
    }
};
Writes& writes() {
    static Writes w;
    return w;
}

}  // namespace

std::unique_ptr<Texture> captureCamera(Camera& camera, const std::shared_ptr<RenderTexture>& target,
                                       TextureFormat format) {
    if (!target) return nullptr;
    std::shared_ptr<RenderTexture> own = camera.targetTexture;
    camera.targetTexture = target;
    bool drawn = camera.render();
    camera.targetTexture = own;
    return drawn ? target->readPixels(format) : nullptr;
}

void saveImageFileInBackground(std::unique_ptr<Texture> picture, std::filesystem::path file,
                               ImageFormat format) {
    if (!picture) return;
    std::shared_ptr<Texture> shared(std::move(picture));
    writes().add(std::async(std::launch::async, [shared, file = std::move(file), format] {
        try {
            saveImageFile(*shared, file, format);
        } catch (const std::exception& e) {
            logWarning("cannot write " + file.string() + ": " + e.what());
        }
    }));
}

void writeFileInBackground(std::string bytes, std::filesystem::path file) {
    writes().add(std::async(std::launch::async, [bytes = std::move(bytes), file = std::move(file)] {
        try {
            writeFileAtomically(file, bytes);
        } catch (const std::exception& e) {
            logWarning("cannot write " + file.string() + ": " + e.what());
        }
    }));
}

void finishBackgroundWrites() {
    writes().finish();
}

}  // namespace eng
