/*
 * Runs a sorting game whose pictures are created one by one from a shuffled list while those
 * already made slide down. A drop is judged in TestarAcerto, which stops the slide through the
 * shared flag BloqueiaDescida; tocarAcertoErro plays the feedback, clears the flag and counts
 * towards the win. A picture's object name is the key that leads back to its list entry and to its
 * basket slot.
 */
#include "app/lessons/games/Marlin_Game9.h"

#include "engine/ui/RawImage.h"

#include <algorithm>

namespace lumora::app {

bool Marlin_Game9::dadosCompletos() const {
    const bool imagens = std::all_of(Lista.begin(), Lista.end(),
                                     [](const InfosMarlinGame9& e) { return e.Img != nullptr; });
    return confere(!Lista.empty(), "Lista has no pictures") &&
           confere(imagens, "every entry of Lista needs a picture") &&
           confere(BoxFrutaVerdura[0] && BoxFrutaVerdura[1], "BoxFrutaVerdura needs both baskets' slots");
}

void Marlin_Game9::onEnabled() {
    // Left set by a game that went during its feedback, it would hold every picture still.
    BloqueiaDescida = false;
    if (!dadosCompletos()) {
        return;
    }
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    startRoutine(instanciaObjts());
}

void Marlin_Game9::onDestroyed() {
    BloqueiaDescida = false;
}

Routine Marlin_Game9::instanciaObjts() {
    while (cont < static_cast<int>(Lista.size())) {
        co_await wait(intervalo);
        criaFigura(Lista[static_cast<std::size_t>(SortRodada[static_cast<std::size_t>(cont)])]);
        // Start heights grow by 145 a picture: 682, 827, 972 and so on.
        diferencaPos += distancia;
        ++cont;
    }
}

void Marlin_Game9::criaFigura(const InfosMarlinGame9& entrada) {
    SceneObject* figura = criaFilho(PrefabImgArrastar, object());
    if (figura == nullptr) {
        return;
    }
    if (auto* imagem = figura->getComponent<RawImage>()) {
        imagem->texture = entrada.Img;
        imagem->setNativeSize();
    }
    // ehFruta, coloreVagas and TocarAudio all find the entry or slot by this name, so it has to
    // stay as set here.
    figura->setName(entrada.nome());
    figura->setAnchoredPosition({0, diferencaPos + alturaInicial});
    ligaSoltar(*figura, &Marlin_Game9::TestarAcerto);
    // The new picture was added after a feedback overlay already up, so the overlay is moved last
    // again.
    if (SceneObject* bloqueio = guardaBloqueio.get()) {
        bloqueio->setAsLastSibling();
    }
}

Routine Marlin_Game9::TocarAudio(SceneObject* obj) {
    co_await tocarPalavra(palavraDe(Lista, obj, [](const InfosMarlinGame9& e) { return e.nome(); }));
}

// A name that is not in Lista counts as a vegetable; if entries share a name, the last one
// decides.
bool Marlin_Game9::ehFruta(const std::string& nome) const {
    bool fruta = false;
    for (const auto& entrada : Lista) {
        if (entrada.nome() == nome) {
            fruta = entrada.Fruta;
        }
    }
    return fruta;
}

void Marlin_Game9::coloreVagas(SceneObject* cesta, const std::string& nome) {
    paraCadaFilho(cesta, [&nome](SceneObject& vaga) {
        if (vaga.name() == nome) {
            mostraEmCor(vaga);
        }
    });
}

void Marlin_Game9::TestarAcerto() {
    const auto solta = soltura();
    if (!solta) {
        return;
    }
    BloqueiaDescida = true;
    // A copy, because a right drop destroys the object before the name is recorded.
    const std::string nome = solta->objeto.name();
    const bool fruta = ehFruta(nome);
    const bool acerto = solta->alvo.name() == (fruta ? CestaFrutas : CestaVerduras);
    if (acerto) {
        coloreVagas(BoxFrutaVerdura[fruta ? 0 : 1].get(), nome);
        solta->objeto.destroy();
    }
    // A right answer points at the basket, since the picture has just been destroyed.
    registraResposta(acerto, nome, acerto ? &solta->alvo : &solta->objeto);
    startRoutine(tocarAcertoErro(acerto));
}

Routine Marlin_Game9::tocarAcertoErro(bool acerto) {
    Bloqueio bloqueio = criaBloqueio();
    guardaBloqueio = bloqueio.get() != nullptr ? bloqueio.get()->handle() : Handle<SceneObject>();
    co_await esperaAudioAtual();
    co_await tocarAudio(acerto ? SomEncaixe : SomErro);
    bloqueio.remove();
    BloqueiaDescida = false;
    // Wrong drops never reach the increment; with five pictures the fifth right drop ends the
    // game.
    if (acerto && ++Rodada == static_cast<int>(Lista.size())) {
        // The success sound plays on while the host shows the reward.
        startRoutine(tocarAudio(SomAcerto));
        fimJogo();
    }
}

} // namespace lumora::app
