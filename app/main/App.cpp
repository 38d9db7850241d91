#include "app/main/App.h"

#include "app/lessons/MenuDidaticos.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Legendas.h"
#include "app/webservice/WebServiceSettings.h"
#include "engine/animation/AnimationActivity.h"
#include "engine/animation/InstallAnimation.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/camera/CameraChoice.h"
#include "engine/camera/CameraFeed.h"
#include "engine/camera/InstallCamera.h"
#include "engine/tracking/InstallTracking.h"
#include "engine/audio/InstallAudio.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Random.h"
#include "engine/data/SceneFiles.h"
#include "engine/device/DesktopEvents.h"
#include "engine/device/FileSharing.h"
#include "engine/device/InstallDevice.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics3D.h"
#include "engine/player/PlayScript.h"
#include "engine/render/InstallWorld.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <chrono>
#include <limits>
#include <stdexcept>

namespace lumora::app {

App::App(AppOptions options) : options_(std::move(options)) {
#if defined(__GLIBC__)
    // Pictures are allocated whole, so mapped on their own and given back the moment they are
    // freed; the allocator's default would move that bound up to a released picture's size and
    // keep later pictures in its heap. From a quarter of a MiB: the middling pictures and resized
    // copies a lesson makes and lets go would otherwise stay in the heap as holes (some 5 MiB).
    mallopt(M_MMAP_THRESHOLD, 1 << 18);
#endif
    if (!std::filesystem::is_directory(options_.content / "resources")) {
        throw std::runtime_error("content folder not found: " + options_.content.string());
    }
    Log::info("content: " + options_.content.string() + "; data: " + options_.dataDir.string());
    EngineOptions engineOptions;
    if (!options_.headless) {
        engineOptions.clock = std::make_unique<RealClock>();
    }
    engineOptions.contentRoot = options_.content / "resources";
    engine_ = std::make_unique<Engine>(std::move(engineOptions));
    if (options_.width <= 0 || options_.height <= 0) {
        options_.width = headlessWidth;
        options_.height = headlessHeight;
        fitWindow_ = true;
    }
    engine_->screen().width = options_.width;
    engine_->screen().height = options_.height;
    if (options_.seed) {
        Random::seed(*options_.seed);
    } else {
        Random::seedFromEntropy();
    }
    registerAllTypes();
    installModules();
    if (!engine_->scenes().load(options_.startScene)) {
        throw std::runtime_error(engine_->scenes().lastLoadError());
    }
}

App::~App() { engine_.reset(); }

void App::installModules() {
    installDataLayer(*engine_, options_.content / "scenes");
    engine_->scenes().setStartResources(
        [&resources = engine_->resources()](const std::string& scene) -> std::vector<std::string> {
            if (scene == "Didaticos") {
                return UteisDidaticos::recursosIniciais(resources);
            }
            if (scene == "MenuDidaticos") {
                return {MenuDidaticos::caminhoMenu()};
            }
            return {};
        });
    // The store copes with a folder it cannot create or write (it keeps the values in memory).
    auto store = std::make_shared<KeyValueStore>(options_.dataDir / "progress.db");
    InfosControle::observaGravacao(*store);
    engine_->provide(store);
    engine_->addStageHandler(FrameStage::Input, [] { InfosControle::mostraAvisoGravacao(); });
    installDrawing();
    installUi(*engine_);
    installWorldDrawing(*engine_, engine_->service<UiDrawer>().drawWorld);
    installAnimation(*engine_);
    installTweens(*engine_);
    installPhysics(*engine_);
    auto* physics = engine_->findService<Physics3D>();
    engine_->service<UiInput>().pick3D = [physics](Vec2 screen) -> SceneObject* {
        auto hit = physics->raycastFromScreen(screen);
        return hit ? hit->object : nullptr;
    };
    installAudio(*engine_, !options_.headless);
    instalaLegendas(*engine_, options_.content / "vocabulary" /
                                  ("Livro_" + std::to_string(InfosControle::LivroEscolhido) + ".json"));
    installCamera(*engine_, makeCamera(options_.camera, options_.content));
    installTracking(*engine_);
    installDeviceServices(*engine_, options_.dataDir, options_.headless);
    const auto webService = WebServiceSettings::load(options_.settings);
    InfosControle::applySettings(webService);
    auto http = std::make_shared<HttpClient>(HttpSettings{.caBundlePath = webService.caBundle.string(), .timeoutSeconds = 20, .userAgent = ""});
    engine_->provide(http);
    // Looked up each frame: a test may put another client in its place.
    engine_->addStageHandler(FrameStage::Input, [this] {
        if (auto* client = engine_->findService<HttpClient>()) {
            // Undrawn headless frames take next to no time: while a request runs, each lasts
            // until the network stirs or a frame's worth of real time passes, so the virtual
            // clock never runs out a timeout before a real answer could come.
            if (paceByNetwork_) {
                client->waitForTransfers(networkFrameSeconds);
            }
            client->pump();
        }
    });
}

namespace {
// Without a GPU the accelerated path draws on the CPU anyway, and measured heavier than SDL's
// software renderer: slower first frame, five times the memory, more CPU per redraw.
bool hasGpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}
} // namespace

void App::installDrawing() {
    std::shared_ptr<Renderer> renderer;
    if (options_.headless) {
        renderer = Renderer::createHeadless(options_.width, options_.height);
    } else {
        WindowOptions window;
        window.width = fitWindow_ ? 0 : options_.width;
        window.height = fitWindow_ ? 0 : options_.height;
        window.fullscreen = options_.fullscreen;
        window.kind = options_.softwareRenderer.value_or(!hasGpu()) ? RendererKind::Software : RendererKind::Default;
        renderer = Renderer::createWindow(window);
        if (!renderer) {
            throw std::runtime_error("cannot open a window (is there a display? DISPLAY or WAYLAND_DISPLAY "
                                     "names it); without one, lumora-app play SCRIPT plays headless");
        }
    }
    engine_->screen().width = renderer->width();
    engine_->screen().height = renderer->height();
    engine_->provide(renderer);
}

// How long the window loop may sleep: nothing due means up to the next routine, request or
// scene work; anything animating means the next frame at once.
double App::idleSeconds() const {
    const double due = engine_->secondsUntilDue();
    const auto* tweens = engine_->findService<TweenRunner>();
    const auto* clips = engine_->findService<AnimationActivity>();
    const auto* http = engine_->findService<HttpClient>();
    const bool animating = (tweens != nullptr && tweens->count() > 0) ||
                           (clips != nullptr && clips->movedInFrame(engine_->time().frame));
    if (due == 0 || animating || !engine_->input().empty()) {
        return 0;
    }
    // Nothing scheduled: sleep until an event comes (bounded by the event pump).
    double sleep = due < 0 ? std::numeric_limits<double>::infinity() : due;
    if (http != nullptr && http->busy()) {
        sleep = std::min(sleep, http->nextWakeSeconds());
    }
    return sleep;
}

int App::runWindow() {
    DesktopEvents events(*engine_);
    auto& ui = engine_->service<UiInput>();
    // While something moves, frames come at the display's refresh rather than as fast as they can.
    const double refresh = engine_->service<Renderer>().refreshSeconds();
    auto frameStart = std::chrono::steady_clock::now();
    while (!engine_->quitRequested()) {
        events.setTextInput(ui.wantsText());
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - frameStart;
        events.pump(std::max(idleSeconds(), refresh - spent.count()));
        frameStart = std::chrono::steady_clock::now();
        engine_->runFrame();
    }
    return 0;
}

int App::play(const std::filesystem::path& script, const std::filesystem::path& outDir) {
    // No one sees a headless frame but the screenshots and captures, which ask for theirs.
    engine_->drawOnlyLookedAtFrames(options_.headless);
    paceByNetwork_ = options_.headless;
    Player player(*engine_);
    player.projectToScreen = [this](const SceneObject& object) {
        Camera* camera = Camera::main(engine_->activeScene());
        return camera != nullptr ? camera->worldToScreen(object.position()).xy() : object.position().xy();
    };
    PlayScript runner(player, *engine_, outDir);
    runner.addCommand("expect-text", [&player](const ScriptStep& step) {
        PlayScript::need(step, 2);
        const auto* text = player.object(step.words[1]).getComponent<Text>();
        if (text == nullptr) {
            throw PlayScript::Failure(step.words[1] + " has no text");
        }
        if (text->text != step.words[2]) {
            throw PlayScript::Failure(step.words[1] + " reads \"" + text->text + "\"");
        }
    });
    // expect-sound PATH CLIP: the clip the object's sound player holds (what it plays or last played).
    runner.addCommand("expect-sound", [&player](const ScriptStep& step) {
        PlayScript::need(step, 2);
        const auto* sound = player.object(step.words[1]).getComponent<AudioPlayer>();
        if (sound == nullptr) {
            throw PlayScript::Failure(step.words[1] + " has no sound player");
        }
        const std::string holds = sound->clip != nullptr ? sound->clip->name() : "(nothing)";
        if (holds != step.words[2]) {
            throw PlayScript::Failure(step.words[1] + " holds " + holds);
        }
    });
    // expect-picture PREFIX: a saved picture whose name starts so is in the data folder; the newest
    // one is copied beside the report for looking at.
    runner.addCommand("expect-picture", [this, outDir](const ScriptStep& step) {
        PlayScript::need(step, 1);
        std::filesystem::path newest;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(options_.dataDir, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(step.words[1]) && entry.path().extension() == ".png" &&
                (newest.empty() || entry.last_write_time() > std::filesystem::last_write_time(newest))) {
                newest = entry.path();
            }
        }
        if (newest.empty()) {
            throw PlayScript::Failure("no picture " + step.words[1] + "*.png in " + options_.dataDir.string());
        }
        std::filesystem::copy_file(newest, outDir / ("saved-" + newest.filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
    });
    // expect-shared PREFIX: the last file handed to the share service (recorded headless) is a
    // PNG of the data folder, by its absolute path, whose name starts so.
    runner.addCommand("expect-shared", [this](const ScriptStep& step) {
        PlayScript::need(step, 1);
        auto* sharing = dynamic_cast<RecordingFileSharing*>(engine_->findService<FileSharing>());
        if (sharing == nullptr || sharing->shared.empty()) {
            throw PlayScript::Failure("nothing was shared");
        }
        const auto& last = sharing->shared.back();
        if (!last.file.is_absolute() || !last.file.filename().string().starts_with(step.words[1]) ||
            last.mimeType != "image/png") {
            throw PlayScript::Failure("shared " + last.file.string() + " as \"" + last.mimeType + "\"");
        }
    });
    // camera CHOICE: the camera of the AR screens from here on, as --camera names it (one run can
    // then film each printed page); only while no screen holds the camera.
    runner.addCommand("camera", [this](const ScriptStep& step) {
        PlayScript::need(step, 1);
        if (const auto* feed = engine_->findService<CameraFeed>(); feed != nullptr && feed->held()) {
            throw PlayScript::Failure("the camera is in use on " + engine_->scenes().activeName());
        }
        try {
            installCamera(*engine_, makeCamera(CameraChoice::parse(step.words[1]), options_.content));
        } catch (const std::invalid_argument& e) {
            throw PlayScript::Failure(e.what());
        }
    });
    engine_->runFrame();
    return runner.runFile(script);
}

} // namespace lumora::app
