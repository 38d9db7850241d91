#include "app/main/App.h"

#include "app/shell/InfosControle.h"
#include "app/webservice/WebServiceSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/SceneFiles.h"
#include "engine/net/HttpClient.h"
#include "engine/player/PlayScript.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InstallUi.h"

#include <stdexcept>

namespace lumora::app {

App::App(AppOptions options) : options_(std::move(options)) {
    if (!std::filesystem::is_directory(options_.content / "resources")) {
        throw std::runtime_error("content folder not found: " + options_.content.string());
    }
    EngineOptions engineOptions;
    if (!options_.headless) {
        engineOptions.clock = std::make_unique<RealClock>();
    }
    engineOptions.contentRoot = options_.content / "resources";
    engine_ = std::make_unique<Engine>(std::move(engineOptions));
    engine_->screen().width = options_.width;
    engine_->screen().height = options_.height;
    if (options_.seed) {
        Random::seed(*options_.seed);
    } else {
        Random::seedFromEntropy();
    }
    registerAllTypes();
    installModules();
    engine_->scenes().load(options_.startScene);
}

App::~App() { engine_.reset(); }

void App::installModules() {
    installDataLayer(*engine_, options_.content / "scenes");
    std::filesystem::create_directories(options_.dataDir);
    engine_->provide(std::make_shared<KeyValueStore>(options_.dataDir / "progress.db"));
    installUi(*engine_);
    const auto webService = WebServiceSettings::load(options_.settings);
    InfosControle::applySettings(webService);
    auto http = std::make_shared<HttpClient>(HttpSettings{.caBundlePath = webService.caBundle.string(), .timeoutSeconds = 20, .userAgent = ""});
    engine_->provide(http);
    engine_->addStageHandler(FrameStage::Input, [raw = http.get()] { raw->pump(); });
}

int App::runWindow() {
    while (!engine_->quitRequested()) {
        engine_->runFrame();
    }
    return 0;
}

int App::play(const std::filesystem::path& script, const std::filesystem::path& outDir) {
    Player player(*engine_);
    PlayScript runner(player, *engine_, outDir);
    engine_->runFrame();
    const int result = runner.runFile(script);
    Log::info("play report: " + (outDir / "report.txt").string());
    return result;
}

} // namespace lumora::app
