// Scene and template files through the real loader: the JSON reader with its nesting bound,
// every registered component type's field table, nested templates from the shipped content.
#include "app/main/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonText.h"
#include "engine/data/SceneFiles.h"
#include "engine/data/TreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

lumora::Engine& engine() {
    static lumora::Engine instance = [] {
        const std::filesystem::path content = std::filesystem::path(LUMORA_SOURCE_DIR) / "content";
        lumora::EngineOptions options;
        options.contentRoot = content / "resources";
        return lumora::Engine(std::move(options));
    }();
    static const bool installed = [] {
        lumora::Log::setEchoLevel(lumora::LogLevel::Error);
        lumora::app::registerAllTypes();
        lumora::installDataLayer(instance, std::filesystem::path(LUMORA_SOURCE_DIR) / "content" / "scenes");
        return true;
    }();
    static_cast<void>(installed);
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumora::Engine& e = engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto document = lumora::parseJsonText(text, "fuzz.json");
        lumora::TreeBuilder scene("fuzz.json", &e.resources(), lumora::ComponentRegistry::global());
        try {
            static_cast<void>(scene.buildFile(document));
        } catch (const lumora::DataError&) {
        }
        lumora::TreeBuilder templ("fuzz.json", &e.resources(), lumora::ComponentRegistry::global(), {"Fuzz"});
        static_cast<void>(templ.buildTemplate(document));
    } catch (const lumora::DataError&) {
        // A broken file is refused with its message: what the loader must do.
    }
    lumora::Log::clear();
    return 0;
}
