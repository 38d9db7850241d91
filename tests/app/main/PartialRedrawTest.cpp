#include "app/main/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace lumora::app {
namespace {

struct Frames {
    std::vector<std::size_t> hashes; // one per frame, in order
    int partial = 0;                 // frames drawn again only in part
};

// Plays a scenario headless with every frame drawn, either only where it changed or whole,
// and fingerprints each frame's pixels.
Frames play(const std::string& script, bool partialRedraw) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("lumora-partial-" + std::to_string(::getpid()) + (partialRedraw ? "-part" : "-whole"));
    std::filesystem::remove_all(root);
    AppOptions options;
    options.content = std::filesystem::path(LUMORA_SOURCE_DIR) / "content";
    options.dataDir = root / "data";
    options.settings = options.content / "settings.json";
    options.startScene = "MenuPrincipal";
    options.seed = 3;
    options.width = 1280; // the scripts' coordinates
    options.height = 720;
    App game(std::move(options));
    Engine& engine = game.engine();
    auto& renderer = engine.service<Renderer>();
    renderer.setPartialRedraw(partialRedraw);
    Frames frames;
    engine.addStageHandler(FrameStage::Layout, [&engine] { engine.lookAtFrame(); });
    engine.addStageHandler(FrameStage::Draw, [&] {
        const ImagePixels frame = renderer.readPixels();
        const std::string_view bytes(reinterpret_cast<const char*>(frame.rgba.data()), frame.rgba.size());
        frames.hashes.push_back(std::hash<std::string_view>{}(bytes));
        const auto& areas = renderer.redrawnAreas();
        frames.partial += areas.size() != 1 || areas.front() != PixelBox{0, 0, frame.width, frame.height};
    });
    EXPECT_EQ(
        game.play(std::filesystem::path(LUMORA_SOURCE_DIR) / "tests/app/scenarios" / script, root / "out"), 0)
        << script;
    std::filesystem::remove_all(root);
    return frames;
}

// Strokes, stamps, dialogs and scrolling pictures; then cells coloured one by one, panels and a loader.
#ifdef LUMORA_SANITIZED
const std::vector<std::string> scripts{"painting.play"};
#else
const std::vector<std::string> scripts{"painting.play", "pixel.play"};
#endif

// Drawing only what changed gives every frame of a scenario exactly as drawing it whole does.
TEST(PartialRedrawTest, EveryFrameOfAScenarioEqualsTheWholeRedraw) {
    Log::setEchoLevel(LogLevel::Error);
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        const Frames whole = play(script, false);
        const Frames partial = play(script, true);
        ASSERT_EQ(partial.hashes.size(), whole.hashes.size());
        for (std::size_t i = 0; i < whole.hashes.size(); ++i) {
            ASSERT_EQ(partial.hashes[i], whole.hashes[i]) << "frame " << i << " of " << whole.hashes.size();
        }
        EXPECT_EQ(whole.partial, 0);
        EXPECT_GT(partial.partial, static_cast<int>(whole.hashes.size()) / 4);
    }
    Log::setEchoLevel(LogLevel::Info);
}

} // namespace
} // namespace lumora::app
