#include "app/main/App.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TreeBuilder.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumora::app {
namespace {

namespace fs = std::filesystem;

// Every scene and template the app ships must build: known component types and fields, values of
// the right kind, references to objects that are there, and every resource it names present.
class ShippedContent : public ::testing::Test {
protected:
    ShippedContent() {
        AppOptions options;
        options.content = LUMORA_SOURCE_DIR "/content";
        options.dataDir = data.path();
        options.settings = options.content / "settings.json";
        options.width = 320;
        options.height = 180;
        app = std::make_unique<App>(options);
    }

    // Builds the tree and returns the resource paths it named that are missing.
    std::vector<std::string> missingResourcesWhile(const std::function<void()>& build) {
        Log::clear();
        build();
        std::vector<std::string> missing;
        for (const auto& line : Log::lines()) {
            if (line.text.starts_with("resource not found: ")) {
                missing.push_back(line.text);
            }
        }
        return missing;
    }

    TempFolder data;
    std::unique_ptr<App> app;
};

TEST_F(ShippedContent, EverySceneBuildsWithItsResources) {
    auto& scenes = *app->engine().scenes().source();
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LUMORA_SOURCE_DIR) / "content/scenes")) {
        const std::string name = entry.path().stem().string();
        ++count;
        std::vector<std::string> missing;
        EXPECT_NO_THROW(missing = missingResourcesWhile([&] { scenes.build(name, scenes.parse(name)); })) << name;
        EXPECT_TRUE(missing.empty()) << name << ": " << ::testing::PrintToString(missing);
    }
    EXPECT_GE(count, 3);
}

TEST_F(ShippedContent, EveryTemplateBuildsWithItsResources) {
    const fs::path root = fs::path(LUMORA_SOURCE_DIR) / "content/resources";
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string file = entry.path().filename().string();
        // Clips and state machines are JSON too, read by the animation module.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || file.ends_with(".anim.json") ||
            file.ends_with(".states.json")) {
            continue;
        }
        ++count;
        const std::string where = fs::relative(entry.path(), root).string();
        std::vector<std::string> missing;
        EXPECT_NO_THROW(missing = missingResourcesWhile([&] {
                            TreeBuilder builder(entry.path().string(), &app->engine().resources(),
                                                ComponentRegistry::global());
                            builder.buildTemplate(TreeBuilder::readJson(entry.path().string()));
                        }))
            << where;
        EXPECT_TRUE(missing.empty()) << where << ": " << ::testing::PrintToString(missing);
    }
    EXPECT_GE(count, 3);
}

} // namespace
} // namespace lumora::app
