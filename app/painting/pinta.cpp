#include "app/painting/pinta.h"

#include "app/painting/GameManager.h"
#include "app/painting/PastaImagens.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Som.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <system_error>

namespace lumora::app {

std::string pinta::NomePintura(const std::tm& quando) {
    return "Pintura_" + std::to_string(quando.tm_mday) + "-" + std::to_string(quando.tm_mon + 1) + "-" +
           std::to_string(quando.tm_year + 1900) + "-" + std::to_string(quando.tm_hour) +
           std::to_string(quando.tm_min) + std::to_string(quando.tm_sec);
}

std::filesystem::path pinta::arquivoLivre(const std::filesystem::path& pasta, const std::string& nome) {
    std::filesystem::path arquivo = pasta / (nome + ".png");
    for (int n = 2; std::filesystem::exists(arquivo); ++n) {
        arquivo = pasta / (nome + "_" + std::to_string(n) + ".png");
    }
    return arquivo;
}

std::optional<std::filesystem::path> pinta::salvaTela(const std::filesystem::path& pasta, const std::string& nome) {
    auto* captura = Engine::current().findService<FrameCapture>();
    if (captura == nullptr || !captura->savePng) {
        Log::error("pinta: no screen capture to save " + nome);
        return std::nullopt;
    }
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    const std::filesystem::path arquivo = arquivoLivre(pasta, nome);
    // Written beside its place under a name the gallery does not list, then moved in whole.
    const std::filesystem::path parcial = pasta / ("." + arquivo.filename().string() + ".part");
    if (!captura->savePng(parcial) || !std::filesystem::is_regular_file(parcial, erro)) {
        std::filesystem::remove(parcial, erro);
        Log::error("pinta: the picture " + arquivo.string() + " could not be written");
        return std::nullopt;
    }
    std::filesystem::rename(parcial, arquivo, erro);
    if (erro) {
        std::filesystem::remove(parcial, erro);
        Log::error("pinta: the picture " + arquivo.string() + " could not be put in place");
        return std::nullopt;
    }
    return arquivo;
}

void pinta::ClicaSalva() { startRoutine(salva()); }

void pinta::mostraFerramentas(bool mostra) {
    if (SceneObject* tira = TiraParaSalvar.get()) {
        tira->setActive(mostra);
    }
    // The cursor belongs to the tools, not to the picture.
    if (auto* gm = scene()->findComponent<GameManager>()) {
        if (SceneObject* cursor = gm->cursor.get()) {
            cursor->setActive(mostra);
        }
    }
}

void pinta::moveLogo(float x) {
    if (SceneObject* logo = Logo.get()) {
        logo->setAnchoredPosition({x, logo->anchoredPosition().y});
    }
}

Routine pinta::salva() {
    mostraFerramentas(false);
    moveLogo(logoSalvando);
    Som::audioSourceEstatico = tocador;
    // One reading of the clock, so the parts of the name belong to the same second.
    const std::time_t agora = std::time(nullptr);
    std::tm quando{};
    localtime_r(&agora, &quando);
    const std::string nome = NomePintura(quando);
    const auto* pasta = engine().findService<PastaImagens>();
    // The capture is taken once this frame is drawn without the tools.
    co_await endOfFrame();
    const auto arquivo = pasta != nullptr ? salvaTela(pasta->pasta, nome) : std::nullopt;
    if (arquivo) {
        Log::info("pinta: saved " + arquivo->string());
        Som::TocaSomResource("Audios/camera_flash");
    } else {
        InfosControle::InstanciaMsg(InfosControle::MsgErroSalvar);
    }
    co_await wait(tempoFlash);
    moveLogo(logoParado);
    mostraFerramentas(true);
}

void pinta::ClicouVolta() {
    if (SceneObject* load = Load.get()) {
        load->setActive(true);
    } else {
        Log::error("pinta.ClicouVolta: Load is not set");
    }
}

} // namespace lumora::app
