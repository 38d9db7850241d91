/*
 * Runs a spelling game in which the letters of a word are placed one by one, in order, on a board.
 * colocaRodada lays out the tiles and gaps, tocarLetra speaks the next letter and opens the board,
 * and TestarAcerto judges the drop. A right letter leads back to tocarLetra, the last one to
 * tocarProxRodada, which moves to the next word or ends the game. Rodada selects the word through
 * SortRodada, and contAcerto is both the number of letters placed and the position expected next.
 */
#include "app/lessons/games/Marlin_Game10.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>

namespace lumora::app {

// Splits a gap's name at its last underscore: "A_0" gives letter A and position 0. "A", "A_" and
// "A_1x" give nullopt, as the number must be there and run to the end of the name.
std::optional<Marlin_Game10::Lugar> Marlin_Game10::lugarNaLousa(const std::string& nome) {
    const std::size_t separador = nome.rfind('_');
    if (separador == std::string::npos || separador + 1 == nome.size()) {
        return std::nullopt;
    }
    int posicao = 0;
    const char* inicio = nome.data() + separador + 1;
    const char* fim = nome.data() + nome.size();
    const auto [parou, erro] = std::from_chars(inicio, fim, posicao);
    if (erro != std::errc() || parou != fim) {
        return std::nullopt;
    }
    return Lugar{nome.substr(0, separador), posicao};
}

bool Marlin_Game10::cabeNoQuadro(const InfosMarlinGame10& palavra) {
    return !palavra.ListaLetras.empty() &&
           palavra.ListaLetras.size() <= static_cast<std::size_t>(totalLetras);
}

bool Marlin_Game10::dadosCompletos() const {
    // One usable word is enough to start, since the others are skipped as they come up.
    return confere(BoxLetrasLousa && BoxLetrasArrastar && Imagem &&
                       std::any_of(Lista.begin(), Lista.end(), cabeNoQuadro),
                   "the board game needs its board, its tile grid, its picture and a word of 1 to " +
                       std::to_string(totalLetras) + " letters");
}

// Rodada must be below Lista.size(), so callers that advance it check for the end first.
const InfosMarlinGame10& Marlin_Game10::palavraAtual() const {
    return Lista[static_cast<std::size_t>(SortRodada[static_cast<std::size_t>(Rodada)])];
}

void Marlin_Game10::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    for (const char letra : alfabeto) {
        listaAlfabeto.emplace_back(1, letra);
    }
    startRoutine(comeca());
}

Routine Marlin_Game10::comeca() {
    co_await wait(0.1);
    pulaPalavrasQueNaoCabem();
    colocaRodada();
}

void Marlin_Game10::pulaPalavrasQueNaoCabem() {
    // The range test comes first because palavraAtual indexes with Rodada. When no usable word is
    // left, Rodada stops at Lista.size(), which tocarProxRodada takes as the end of the game.
    while (Rodada < static_cast<int>(Lista.size()) && !cabeNoQuadro(palavraAtual())) {
        Log::error(object().path() + ": word " +
                   std::to_string(SortRodada[static_cast<std::size_t>(Rodada)]) + " has " +
                   std::to_string(palavraAtual().ListaLetras.size()) + " letters, not 1 to " +
                   std::to_string(totalLetras) + "; it is skipped");
        ++Rodada;
    }
}

std::vector<std::string> Marlin_Game10::letrasDoQuadro(const std::vector<std::string>& palavra) {
    std::vector<std::string> quadro = palavra;
    RandomizarSortNum(static_cast<int>(listaAlfabeto.size()));
    // Fills the board up to totalLetras with drawn letters. If that is twelve, a word of three
    // keeps places 0 to 2 and takes SortNum[3] to SortNum[11] for the rest. A filler may equal a
    // letter of the word and then serves just as well, since tiles are compared by name.
    for (std::size_t i = quadro.size(); i < static_cast<std::size_t>(totalLetras); ++i) {
        quadro.push_back(listaAlfabeto[static_cast<std::size_t>(SortNum[i])]);
    }
    return quadro;
}

void Marlin_Game10::colocaRodada() {
    const InfosMarlinGame10& palavra = palavraAtual();
    contAcerto = 0;
    guardaBloqueio = criaBloqueio();
    if (auto* figura = Imagem->getComponent<RawImage>()) {
        figura->texture = palavra.Img;
        if (palavra.Img != nullptr) {
            figura->setNativeSize();
        }
        figura->color = Color::white();
    }
    ligaLayout(BoxLetrasArrastar.get(), true);
    const std::vector<std::string> quadro = letrasDoQuadro(palavra.ListaLetras);
    // Must follow letrasDoQuadro, which uses SortNum for its own draw; this one shuffles the
    // finished set of tiles.
    RandomizarSortNum(totalLetras);
    criaLinhaArrastar(PrefabLetra, *BoxLetrasArrastar, naOrdem(quadro, SortNum),
                      &Marlin_Game10::TestarAcerto);
    const std::vector<SceneObject*> lacunas = criaLinha(PrefabLousa, *BoxLetrasLousa, palavra.ListaLetras);
    for (std::size_t i = 0; i < lacunas.size(); ++i) {
        // The position keeps repeated letters apart, as in "A_0" and "A_2", and lugarNaLousa reads
        // it back. The text set by criaLinha would give the answer away, so an underscore replaces
        // it.
        lacunas[i]->setName(palavra.ListaLetras[i] + "_" + std::to_string(i));
        if (auto* texto = lacunas[i]->getComponent<Text>()) {
            texto->text = "_";
        }
    }
    startRoutine(tocarLetra());
}

Routine Marlin_Game10::tocarLetra() {
    const auto& soletrado = palavraAtual().AudioSoletrado;
    const auto posicao = static_cast<std::size_t>(contAcerto);
    std::shared_ptr<AudioClip> letra = posicao < soletrado.size() ? soletrado[posicao] : nullptr;
    if (letra == nullptr) {
        Log::warning(object().path() + ": no spelled clip for letter " + std::to_string(posicao) +
                     " of the word; the board takes the letter without it");
    }
    // The board opens after the prompt has ended. Switching the layout off then leaves the
    // remaining tiles where they are when one is removed.
    co_await tocarPrompt(std::move(letra), false);
    guardaBloqueio.remove();
    ligaLayout(BoxLetrasArrastar.get(), false);
    exercicioLiberado = true;
}

void Marlin_Game10::TestarAcerto() {
    if (!exercicioLiberado) {
        return;
    }
    const auto drop = soltura();
    if (!drop) {
        return;
    }
    // The drag component may sit on a child of the tile, so the dropped object is traced up to the
    // piece that bears the letter's name.
    SceneObject* ladrilho = pecaDaLinha(drop->objeto, BoxLetrasArrastar.get());
    SceneObject& peca = ladrilho != nullptr ? *ladrilho : drop->objeto;
    SceneObject& lacuna = drop->alvo;
    const auto& letras = palavraAtual().ListaLetras;
    const auto lugar = lugarNaLousa(lacuna.name());
    const auto proxima = static_cast<std::size_t>(contAcerto);
    // The gap must be the next one, not just one with the same letter. For A, N, A with contAcerto
    // 0, an A dropped on "A_2" is refused because 2 is not 0.
    const bool acerto = lugar && proxima < letras.size() && peca.name() == lugar->letra &&
                        peca.name() == letras[proxima] && lugar->posicao == contAcerto;
    const std::string palavra = palavraAtual().Img != nullptr ? palavraAtual().Img->name() : std::string();
    if (!acerto) {
        registraResposta(false, palavra, &peca);
        startRoutine(tocarAcertoErroRodada(false));
        return;
    }
    if (auto* texto = lacuna.getComponent<Text>()) {
        texto->text = lugar->letra;
    }
    if (auto* colisor = lacuna.getComponent<BoxCollider2D>()) {
        colisor->setEnabled(false);
    }
    peca.destroy();
    registraResposta(true, palavra, &lacuna);
    ++contAcerto;
    // contAcerto already includes this letter, so it equals the word's length after the last one.
    startRoutine(contAcerto < static_cast<int>(letras.size()) ? tocarAcertoErroRodada(true)
                                                              : tocarProxRodada());
}

Routine Marlin_Game10::tocarAcertoErroRodada(bool acerto) {
    Bloqueio bloqueio = criaBloqueio();
    co_await tocarAudio(acerto ? SomEncaixe : SomErro);
    // After a wrong drop contAcerto is unchanged and the same letter is still expected, without
    // being spoken again.
    if (acerto) {
        startRoutine(tocarLetra());
    }
}

Routine Marlin_Game10::tocarProxRodada() {
    {
        // The inner scope ends this overlay before the game finishes or colocaRodada makes its
        // own. The word's audio has to play before Rodada moves on, as palavraAtual depends on it.
        Bloqueio bloqueio = criaBloqueio();
        co_await tocarAudio(palavraAtual().Audio);
        co_await tocarAudio(SomAcerto);
    }
    ++Rodada;
    pulaPalavrasQueNaoCabem();
    if (Rodada == static_cast<int>(Lista.size())) {
        fimJogo();
        co_return;
    }
    // Reached when another word follows, so the last word's board is left standing at the end of
    // the game.
    esvaziaLinhas({BoxLetrasArrastar.get(), BoxLetrasLousa.get()});
    colocaRodada();
}

} // namespace lumora::app
