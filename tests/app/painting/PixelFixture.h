/*
 * Runs the app on a private data folder, fills its store with chosen completion strings, loads the
 * colouring scene and drives it with simulated taps and time. SetUp builds the App and then the
 * Player on the app's engine; abreTela has to run before pixel() is used, because it sets the
 * pointer behind it. A test may call abreTela repeatedly, as it empties the store first.
 */
#pragma once

#include "app/main/App.h"
#include "app/painting/Pixel.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace lumora::app::testing {

// The whole app, headless on the packaged content and a fresh data folder, ready to open the
// colouring screen with the completion strings a test gives (nullopt: the key is absent).
class PixelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() /
                ("lumora-pixel-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        // Without this, a test that searches the log could match a message left by an earlier
        // test.
        Log::clear();
        Log::setEchoLevel(LogLevel::Warning);
        AppOptions options;
        options.content = std::filesystem::path(LUMORA_SOURCE_DIR) / "content";
        options.dataDir = root_ / "data";
        options.settings = options.content / "settings.json";
        options.startScene = "MenuPrincipal";
        options.seed = 1;
        // A small screen keeps headless drawing cheap; the canvas scaler keeps the layout.
        options.width = 640;
        options.height = 360;
        app_ = std::make_unique<App>(std::move(options));
        player_ = std::make_unique<Player>(app_->engine());
    }
    void TearDown() override {
        // The player works on the engine that the app owns, so it goes first; the folder is
        // removed last, once the app is gone.
        player_.reset();
        app_.reset();
        Log::setEchoLevel(LogLevel::Info);
        std::filesystem::remove_all(root_);
    }

    void abreTela(const std::optional<std::string>& licoes, const std::optional<std::string>& ra,
                  const std::optional<std::string>& pixel, const std::map<std::string, std::string>& outras = {}) {
        store().deleteAll();
        for (const auto& [chave, valor] : outras) {
            store().setString(chave, valor);
        }
        // Pointers spare a copy of each optional, hence the double dereference below. nullopt
        // writes nothing, while an empty string does write the key.
        const std::pair<const char*, const std::optional<std::string>*> chaves[] = {
            {"AtivComp_76", &licoes}, {"AtivCompRA_76", &ra}, {"atvPixelCompletas", &pixel}};
        for (const auto& [chave, valor] : chaves) {
            if (valor->has_value()) {
                store().setString(chave, **valor);
            }
        }
        engine().scenes().load("PixelArt");
        player().frames(2);
        ASSERT_EQ(engine().activeScene().name(), "PixelArt");
        // Not owned: the component belongs to the loaded scene, so the pointer has to be fetched
        // again after each load.
        pixel_ = object("Controle").getComponent<Pixel>();
        ASSERT_NE(pixel_, nullptr);
    }
    // Opens figure n through its button and waits for the first colour to be selected.
    void abreFigura(const std::string& botao) {
        player().tap(botao);
        // The loading phase is checked elsewhere to be over 1.15 s after the tap, so 1.2 s is
        // enough.
        player().advance(1.2);
    }

    Engine& engine() { return app_->engine(); }
    Player& player() { return *player_; }
    KeyValueStore& store() { return engine().service<KeyValueStore>(); }
    SceneObject& object(const std::string& path) { return player_->object(path); }
    Pixel& pixel() { return *pixel_; }

    // Prefixes to be completed with an index. AR figures 10 to 12 are buttons 0 to 2 of their own
    // panel, and colour number k is object k - 1.
    static constexpr const char* figuras = "CanvasPixel/BoxEscolheJogo/Figuras/BtFigura";
    static constexpr const char* figurasRA = "CanvasPixel/BoxEscolheJogo/BoxDesenhosRA/FigurasRA/BtFiguraRA";
    static constexpr const char* celulas = "CanvasPixel/AreaPintura/ScrollPixel/Viewport/ContentPixel/";
    static constexpr const char* cores = "CanvasPixel/AreaPintura/PainelCores/ContentCores/Cor";

private:
    std::filesystem::path root_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Player> player_;
    Pixel* pixel_ = nullptr;
};

} // namespace lumora::app::testing
