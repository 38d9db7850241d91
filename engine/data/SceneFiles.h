/*
 * Declares the scene source that maps a scene name to a JSON file in one folder. A load goes
 * through parse(), then namesIn() and build(), which both take the untyped pointer parse()
 * returned and cast it back to JSON.
 */
#pragma once

#include "engine/core/SceneManager.h"

#include <filesystem>

namespace lumora {

class Engine;

// Scenes from content/scenes/<Name>.json.
class SceneFiles final : public SceneSource {
public:
    SceneFiles(std::filesystem::path folder, Engine& engine);
    bool has(const std::string& name) const override;
    std::shared_ptr<const void> parse(const std::string& name) override;
    std::vector<std::string> namesIn(const std::shared_ptr<const void>& parsed) const override;
    std::unique_ptr<Scene> build(const std::string& name, const std::shared_ptr<const void>& parsed) override;
    std::filesystem::path fileOf(const std::string& name) const;

private:
    std::filesystem::path folder_;
    // Held by reference, so the engine must outlive this source.
    Engine& engine_;
};

// Registers templates as resources and scene files as the scene source.
void installDataLayer(Engine& engine, const std::filesystem::path& scenesFolder);

} // namespace lumora
