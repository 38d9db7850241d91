/*
 * Matches objects to places by name and counts right drops until they equal the entries of Lista.
 * A touch only speaks a word through ChamaTocarAudio. A drop goes from TestarAcerto to
 * tocarAcertoErro, which locks input, plays the verdict and then either frees input again or shows
 * the finished picture and ends the game.
 */
#include "app/lessons/games/Marlin_Game4.h"

#include "engine/ui/RawImage.h"

#include <algorithm>

namespace lumora::app {

bool Marlin_Game4::dadosCompletos() const {
    if (!confere(BoxObjetos && ImagemJogo && ImagemFinal && ImgPapel,
                 "BoxObjetos, ImagemJogo, ImagemFinal and ImgPapel must all be set") ||
        !confere(!Lista.empty(), "Lista has no objects")) {
        return false;
    }
    // Runs after the handle checks because it reads BoxObjetos. The child count must match as
    // well, since Lista.size() is the number of right drops that wins: four entries beside five
    // objects are refused.
    const bool objetos = std::all_of(Lista.begin(), Lista.end(), [this](const InfosMarlinGame4& e) {
        return e.Obj && e.Obj->parent() == BoxObjetos.get();
    });
    return confere(objetos, "every entry of Lista needs an object of BoxObjetos") &&
           confere(BoxObjetos->childCount() == Lista.size(),
                   "BoxObjetos has " + std::to_string(BoxObjetos->childCount()) + " objects for " +
                       std::to_string(Lista.size()) + " entries of Lista");
}

void Marlin_Game4::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    paraCadaFilho(BoxObjetos.get(), [this](SceneObject& objeto) { ligaSoltar(objeto, &Marlin_Game4::TestarAcerto); });
}

void Marlin_Game4::ChamaTocarAudio(SceneObject* objt) {
    startRoutine(tocarPalavra(palavraDe(Lista, objt, [](const InfosMarlinGame4& e) { return e.nome(); })));
}

void Marlin_Game4::TestarAcerto() {
    const auto drop = soltura();
    // Copied before encaixaPorNome acts on the drop, so the record need not read the name from the
    // object afterwards.
    const std::string palavra = drop ? drop->objeto.name() : std::string();
    if (const auto acerto = encaixaPorNome()) {
        registraResposta(*acerto, palavra, *acerto ? &drop->alvo : &drop->objeto);
        startRoutine(tocarAcertoErro(*acerto));
    }
}

Routine Marlin_Game4::tocarAcertoErro(bool acerto) {
    ligaEntrada(false);
    const Bloqueio bloqueio = criaBloqueio();
    co_await esperaPalavraTocando();
    co_await tocarAudio(acerto ? SomEncaixe : SomErro);
    // The && leaves Rodada alone after a wrong drop; with three entries the third right drop makes
    // it 3 and ends the game.
    if (acerto && ++Rodada == static_cast<int>(Lista.size())) {
        // Input stays off and the overlay on until the host has the end: an arrow pressed under
        // the finished picture would change the lesson before it is recorded.
        co_await mostraImagemFinal();
        fimJogo();
        co_return;
    }
    ligaEntrada(true);
}

Routine Marlin_Game4::mostraImagemFinal() {
    ImagemJogo->setActive(false);
    ImagemFinal->setActive(true);
    if (auto* papel = ImgPapel->getComponent<RawImage>()) {
        papel->texture = ImgFolhaFinal;
    }
    co_await wait(tempoFinal);
}

} // namespace lumora::app
