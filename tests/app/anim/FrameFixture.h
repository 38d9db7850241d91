#pragma once

#include "AnimFixture.h"
#include "engine/render/ImagePixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace lumora::app::testing {

// AnimFixture over a fresh resources folder, with a headless renderer so pictures load.
class FrameFixture : public AnimFixture {
protected:
    FrameFixture() : AnimFixture(makeRoot()), renderer(Renderer::createHeadless(64, 64)) {
        engine.provide(renderer);
    }
    ~FrameFixture() override { std::filesystem::remove_all(root()); }

    static std::filesystem::path root() {
        return std::filesystem::temp_directory_path() /
               ("lumora-anim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // A width x 4 picture at resources/<path>.png; frames are told apart by name and width.
    void picture(const std::string& path, int width = 4) {
        const auto file = root() / "resources" / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        ImagePixels pixels{width, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 16, 255)};
        ASSERT_TRUE(pixels.savePng(file));
    }

    // The name of the picture a raw image shows, "" for none.
    static std::string shown(const RawImage& image) { return image.texture ? image.texture->name() : ""; }

    std::shared_ptr<Renderer> renderer;

private:
    static std::filesystem::path makeRoot() {
        std::filesystem::create_directories(root() / "resources");
        return root() / "resources";
    }
};

} // namespace lumora::app::testing
