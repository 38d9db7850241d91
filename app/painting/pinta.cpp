#include "app/painting/pinta.h"

#include "app/painting/GameManager.h"
#include "app/shell/ImagemSalva.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Som.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace lumora::app {

std::string pinta::NomePintura(const WallTime& quando) { return ImagemSalva::nome(prefixo, quando); }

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
    // The capture is taken once this frame is drawn without the tools; the answer comes then.
    auto resposta = std::make_shared<std::optional<std::optional<std::filesystem::path>>>();
    if (!ImagemSalva::salvaTela(engine(), prefixo, [resposta](const std::optional<std::filesystem::path>& arquivo) {
            *resposta = arquivo;
        })) {
        co_return;
    }
    mostraFerramentas(false);
    moveLogo(logoSalvando);
    Som::audioSourceEstatico = tocador;
    // Named, not a temporary inside the co_await: the compiler destroys such captures twice.
    const std::function<bool()> respondeu = [resposta] { return resposta->has_value(); };
    co_await waitUntil(respondeu);
    if (**resposta) {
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
