#include "app/main/App.h"
#include "bench/support/FullScreenCopy.h"
#include "bench/support/SourceTreeApp.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiDrawer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every shipped screen in the states a child sees, headless at 1920x1080: one full redraw each
// (lay out, draw everything), and a still screen with one animated button frame by frame, read
// against a plain full-surface copy measured in the same run (the ratios follow the table).
namespace lumora {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

struct ScreenState {
    std::string name;
    std::string scene;
    std::function<void(Player&)> reach; // from the scene just loaded to the state measured
    std::string camera = "none";
    bool student = true; // a student is stored, with every lesson and AR activity done
};

void settle(Player& player) {
    player.advance(3);
}

const std::vector<ScreenState>& screenStates() {
    static const std::vector<ScreenState> states{
        {"opening_login", "Abertura", settle, "none", false},
        {"opening_loading_panel", "Abertura", settle},
        {"main_menu", "MenuPrincipal", settle},
        {"main_menu_loading_panel", "MenuPrincipal",
         [](Player& p) {
             settle(p);
             p.tap("CanvasPrincipal/BtnPixel");
             p.advance(0.5);
         }},
        {"lesson_menu", "MenuDidaticos", settle},
        {"lesson_board", "Didaticos", settle},
        {"colouring_choice_box", "PixelArt", settle},
        {"colouring_painting_area", "PixelArt",
         [](Player& p) {
             settle(p);
             p.tap("CanvasPixel/BoxEscolheJogo/Figuras/BtFigura0");
             p.advance(2);
         }},
        {"painting_choice", "Pintar", settle},
        {"painting_picture", "Pintar",
         [](Player& p) {
             settle(p);
             p.tap("CanvasFerramentas/TiraParaSalvar/PainelImagens/ScrollImgs/Viewport/ContentImgs/0");
             p.stroke({{560, 300}, {700, 420}, {820, 330}, {960, 430}});
             p.advance(1);
         }},
        {"gallery", "Galeria", settle},
        {"album", "Album", settle},
        {"selfie", "Selfie", settle},
        {"grown_ups", "Responsaveis", settle},
        {"ar_farm_camera", "RA_Fazenda", settle, "virtual:1"},
        {"ar_farm_without_camera", "RA_Fazenda_SemRA", settle},
        {"ar_menu", "MenuRA", settle},
        {"ar_garden_camera", "RA_Jardim", settle, "virtual:2"},
        {"ar_garden_without_camera", "RA_Jardim_SemRA", settle},
        {"ar_picnic_camera", "RA_Piquenique", settle, "virtual:3"},
        {"ar_picnic_without_camera", "RA_Piquenique_SemRA", settle},
        {"engine_sample", "AmostraMotor", settle},
        {"animation_sample", "AmostraAnimacoes", settle},
    };
    return states;
}

std::filesystem::path scratchFolder() { return benchScratchFolder("screen-bench"); }

std::unique_ptr<app::App> openScreen(const ScreenState& state) {
    const auto scratch = scratchFolder();
    std::filesystem::remove_all(scratch);
    app::AppOptions options = sourceTreeOptions(scratch, 3);
    options.startScene = state.scene;
    options.width = screenWidth;
    options.height = screenHeight;
    options.camera = CameraChoice::parse(state.camera);
    auto game = std::make_unique<app::App>(std::move(options));
    // Every lesson and AR activity done, so every picture and figure is offered.
    auto& store = game->engine().service<KeyValueStore>();
    if (state.student) {
        store.setString("Usuario", "demo");
        store.setString("LivrosCadastrados", "76");
        store.setString("AtivComp_76", "S|S|S|S|S|S|S|S|S|S");
        store.setString("AtivCompRA_76", "S|S|S");
    }
    Player player(game->engine());
    player.frames(2);
    state.reach(player);
    return game;
}

void fullRedraw(benchmark::State& bench, const ScreenState* state) {
    Log::setEchoLevel(LogLevel::Error);
    auto game = openScreen(*state);
    auto& drawer = game->engine().service<UiDrawer>();
    auto& renderer = game->engine().service<Renderer>();
    drawer.drawFrame(); // fills the text and picture caches
    for (auto _ : bench) {
        renderer.invalidate(); // drawn whole, not only where it changed
        drawer.drawFrame();
    }
    game.reset();
    std::filesystem::remove_all(scratchFolder());
}

// The main menu standing still but for one button that pulses: each whole frame (routines,
// layout, drawing) redraws and shows only the button's part of the screen.
void stillScreenOneAnimatedButton(benchmark::State& bench) {
    Log::setEchoLevel(LogLevel::Error);
    const ScreenState menu{"main_menu", "MenuPrincipal", settle};
    auto game = openScreen(menu);
    Engine& engine = game->engine();
    auto& renderer = engine.service<Renderer>();
    SceneObject& button = Player(engine).object("CanvasPrincipal/BtnPixel");
    int frame = 0;
    double redrawn = 0;
    for (auto _ : bench) {
        const float pulse = 1.0F + 0.06F * std::sin(static_cast<float>(frame++) * 0.3F);
        button.setLocalScale({pulse, pulse, 1});
        engine.runFrame();
        for (const PixelBox& area : renderer.redrawnAreas()) {
            redrawn += static_cast<double>(area.area());
        }
    }
    bench.counters["redrawn_share"] = redrawn / (static_cast<double>(frame) * screenWidth * screenHeight);
    game.reset();
    std::filesystem::remove_all(scratchFolder());
}
BENCHMARK(stillScreenOneAnimatedButton)->Unit(benchmark::kMillisecond);

void surfaceCopy(benchmark::State& state) {
    plainSurfaceCopy(state, screenWidth, screenHeight);
}
BENCHMARK(surfaceCopy)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (const ScreenState& state : screenStates()) {
        benchmark::RegisterBenchmark(("fullRedraw/" + state.name).c_str(), fullRedraw, &state)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace lumora

int main(int argc, char** argv) {
    return lumora::runWithRatios(argc, argv, "surfaceCopy");
}
