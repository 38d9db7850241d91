#pragma once

#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "app/shell/LoadingDidatico.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "tests/app/shell/ShellFixture.h"

#include <string>

namespace lumora::app::testing {

// The whole app, headless on the packaged content, opened on the lesson scene at lesson index
// `lesson` (or on another scene), with the session state as a fresh process has it.
class LessonFixture : public ShellFixture {
protected:
    explicit LessonFixture(std::string startScene = "Didaticos") : ShellFixture(std::move(startScene)) {}

    void SetUp() override {
        resetSession();
        ShellFixture::SetUp();
        engine().runFrame(); // the scene's start hooks
    }

    static void resetSession() {
        UteisDidaticos::ColisorAndObjeto = {};
        UteisDidaticos::AtivaSetaAvancar = false;
        UteisDidaticos::AtivaSetaRetroceder = false;
        UteisDidaticos::GuardaNumJogoAtual = 0;
        UteisDidaticos::NumJogoMenu = 0;
        InfosDidaticos::Rodada = 0;
        InfosDidaticos::BloqueiaDescida = false;
        LoadingDidatico::Menu = false;
    }

    // Starts the app again on the same data folder, the lesson scene opening lesson `index`.
    void openLesson(int index) {
        UteisDidaticos::NumJogoMenu = index;
        startApp();
        engine().runFrame();
    }

    UteisDidaticos& host() {
        auto* found = scene().findComponent<UteisDidaticos>(true);
        if (found == nullptr) {
            throw std::runtime_error("no lesson host in scene " + scene().name());
        }
        return *found;
    }

    std::shared_ptr<Texture> picture(const std::string& path) {
        return engine().resources().load<Texture>(path);
    }
    std::shared_ptr<Texture> shownOn(const std::string& objectPath) {
        return object(objectPath).getComponent<RawImage>()->texture;
    }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    // A frame first, so that a panel shown just now has been laid out on the screen.
    void tap(const std::string& path) {
        engine().runFrame();
        player().tap(path);
    }
};

} // namespace lumora::app::testing
