/*
 * Leads from the reward pictures to the score box and out of the scene. onStart fills and shows
 * the first entry's box and keeps it in guardaGO, which HabilitaScore needs to hide it again.
 * RefazerGame then either returns to the lesson named by the scene's game or reloads the scene.
 */
#include "app/ar/UteisRecompensa.h"

#include "app/ar/GameRAClick.h"
#include "app/ar/JogosRA.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/shell/Loading.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RawImage.h"

namespace lumora::app {
namespace {
void mostra(const Handle<SceneObject>& onde, const std::shared_ptr<Texture>& imagem) {
    // An unset handle or an object without a RawImage is passed over silently, so an entry may
    // leave a picture out.
    auto* raw = onde ? onde->getComponent<RawImage>() : nullptr;
    if (raw == nullptr) {
        return;
    }
    raw->texture = imagem;
    // Comes after the new texture is set, so that the size is taken from that picture.
    raw->setNativeSize();
}
} // namespace

void UteisRecompensa::onStart() {
    if (Lista.empty()) {
        Log::error(object().path() + ": the AR reward has no entry");
        return;
    }
    const InfoRecompensa& premio = Lista.front();
    mostra(premio.ObjImgPintar, premio.ImgPintar);
    mostra(premio.ObjImgPeca, premio.ImgPeca);
    if (SceneObject* caixa = premio.BoxRecompensa.get()) {
        caixa->setActive(true);
    }
    guardaGO = premio.BoxRecompensa;
}

void UteisRecompensa::HabilitaScore() {
    if (SceneObject* caixa = guardaGO.get()) {
        caixa->setActive(false);
    }
    if (SceneObject* score = BoxScore.get()) {
        score->setActive(true);
    }
}

std::optional<int> UteisRecompensa::licaoDaAtividade() const {
    const Scene& cena = engine().activeScene();
    // The flag alone decides which game is looked for; there is no fallback to the other kind, and
    // a mismatch ends in the error below.
    if (GameDragDrop) {
        if (const auto* jogo = cena.findComponent<JogosRA>(true)) {
            return jogo->NumJogoDidatico;
        }
    } else if (const auto* jogo = cena.findComponent<GameRAClick>(true)) {
        return jogo->NumDidatico;
    }
    Log::error(object().path() + ": no AR game in scene " + cena.name() + " names its lesson");
    return std::nullopt;
}

void UteisRecompensa::RefazerGame(bool avanca) {
    SceneObject* tela = CanvasLoad.get();
    auto* loading = tela != nullptr ? tela->getComponent<Loading>() : nullptr;
    if (loading == nullptr) {
        Log::error(object().path() + ": CanvasLoad has no Loading");
        return;
    }
    if (avanca) {
        const auto licao = licaoDaAtividade();
        // Without a lesson nothing has been changed yet, and the panel stays closed.
        if (!licao) {
            return;
        }
        UteisDidaticos::NumJogoMenu = *licao;
        loading->Cena = "Didaticos";
    } else {
        loading->Cena = engine().activeScene().name();
    }
    // Shown last, so the loading panel already has its target scene when it becomes active.
    tela->setActive(true);
}

} // namespace lumora::app
