/*
 * Hosts the games of the lesson scene, from loading one to rewarding its end. onStart and MudaJogo
 * both fetch a catalogue record with pegaRegistro and hand its lesson number to CarregaPrefabJogo,
 * which places the game, the backgrounds and the buttons. A game reports its end through
 * FimJogoDe; the reward and score panels follow, and BotoesScore repeats the lesson, goes on or
 * leaves. GuardaNumJogoAtual is an index from 0, while the record's JogoAtual and its neighbours
 * are numbers from 1, so conversions add or take away 1.
 */
#include "app/lessons/UteisDidaticos.h"

#include "app/anim/Animacoes.h"
#include "app/anim/AnimacoesSprite.h"
#include "app/lessons/BotoesDidaticos.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "app/progress/Progresso.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Loading.h"
#include "app/shell/LoadingDidatico.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

#include <algorithm>

namespace lumora::app {
namespace {
const std::string livro = std::to_string(InfosControle::LivroEscolhido);

// Position of a book among the known ones (65, 73, 74, 76), or -1.
int indiceDoLivro(int numLivro) {
    // The ids are kept as text, hence the conversion before the search. Ajuda uses the result as
    // an index into CanvasTitulo, so the help panels must stand in the same order as the ids.
    const auto& ids = InfosControle::ListaIDLivros;
    const auto it = std::find(ids.begin(), ids.end(), std::to_string(numLivro));
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}
} // namespace

// A null argument is stored as an empty handle, so each call replaces both halves of the previous
// pair.
void UteisDidaticos::Colidiu(SceneObject* Colisor, SceneObject* Objeto) {
    ColisorAndObjeto = {Colisor != nullptr ? Colisor->handle() : Handle<SceneObject>(),
                        Objeto != nullptr ? Objeto->handle() : Handle<SceneObject>()};
}

std::string UteisDidaticos::caminhoLicao(int n) {
    return "Didaticos/Livro_" + livro + "/Lesson " + std::to_string(n);
}

std::string UteisDidaticos::caminhoPrefab(int n, const std::string& nome) {
    return caminhoLicao(n) + "/Prefab/" + nome;
}

// n is the lesson number, not the index: with livro "73" and n = 4 this gives
// "Didaticos/Livro_73/Lesson 4/Prefab/Game4".
std::string UteisDidaticos::caminhoJogo(int n) {
    return caminhoPrefab(n, "Game" + std::to_string(n));
}

std::string UteisDidaticos::caminhoBackground(int n) {
    return caminhoLicao(n) + "/Imagens/background";
}

// Names what the first lesson will load, so NumJogoMenu must be set before the call. The paths
// come from the same methods CarregaPrefabJogo uses, which keeps the two in step. The book's
// background joins the list only when the lesson has none of its own.
std::vector<std::string> UteisDidaticos::recursosIniciais(const Resources& resources) {
    const int licao = NumJogoMenu + 1;
    std::vector<std::string> nomes{caminhoJogo(licao), caminhoBackground(licao)};
    if (!resources.exists<Texture>(caminhoBackground(licao))) {
        nomes.push_back(fundoDoLivro());
    }
    const auto quadros = resources.listFolder<Texture>(AnimacoesSprite::pastaDeQuadros(licao));
    nomes.insert(nomes.end(), quadros.begin(), quadros.end());
    return nomes;
}

// i is the lesson index, so the first lesson's picture ends in 0. For an unknown book there is no
// path, and FimJogo leaves the reward image as it was.
std::optional<std::string> UteisDidaticos::caminhoRecompensa(int numLivro, int i) {
    if (indiceDoLivro(numLivro) < 0) {
        return std::nullopt;
    }
    return "Imagens/Livro_" + std::to_string(numLivro) + "/ImgPintar_" + std::to_string(i);
}

// Book 65 has reward pictures but no piece, so it gets no path here.
std::optional<std::string> UteisDidaticos::caminhoPeca(int numLivro, int i) {
    const std::string pasta = "Imagens/Livro_" + std::to_string(numLivro);
    if (numLivro == 73) {
        return pasta + "/Peca_" + std::to_string(i);
    }
    if (numLivro == 74 || numLivro == 76) {
        return pasta + "/Pixel_" + std::to_string(i);
    }
    return std::nullopt;
}

// licao is the lesson index here, since TocarSomDidatico passes GuardaNumJogoAtual: 5 means lesson
// number 6.
UteisDidaticos::FonteAudio UteisDidaticos::fonteAudioDidatico(int numLivro, int licao) {
    switch (numLivro) {
    case 65:
        return licao == 5 ? FonteAudio::Anfitriao : FonteAudio::Jogo;
    case 73:
        return licao == 6 ? FonteAudio::Anfitriao : FonteAudio::Jogo;
    case 74:
    case 76:
        return FonteAudio::Jogo;
    default:
        return FonteAudio::Nenhuma;
    }
}

void UteisDidaticos::onStart() {
    // One finger at a time reaches the games.
    engine().input().multiTouch = false;
    VerificaJogos(NumJogoMenu);
    // Woken only now that the lesson is known, the number animation loads that lesson's frames.
    setActive(NumAnimado, true);
}

std::string UteisDidaticos::fundoDoLivro() { return "Imagens/BGDidatico_" + livro; }

void UteisDidaticos::poeFundo() {
    auto* fundo = Background ? Background->getComponent<RawImage>() : nullptr;
    if (fundo == nullptr) {
        return;
    }
    // The book's background is seen only where the lesson's own does not cover the screen.
    SceneObject* jogo = scene()->findIncludingInactive("BackgroundGame");
    const auto* imagem = jogo != nullptr ? jogo->getComponent<RawImage>() : nullptr;
    // All of these must hold for the lesson's image to hide the book's: an alpha of 0.5 or an
    // inactive object is enough to bring the book's background in. When covered, the book's
    // texture is not even loaded.
    const bool coberto = imagem != nullptr && imagem->texture != nullptr && imagem->texture->opaque() &&
                         imagem->color.a >= 1 && jogo->activeInHierarchy();
    fundo->texture = coberto ? nullptr : engine().resources().load<Texture>(fundoDoLivro());
}

bool UteisDidaticos::pegaRegistro(int indice) {
    // Cleared first so that a failed lookup cannot leave the previous lesson's record behind. The
    // empty record has JogoAtual 0, which CarregaPrefabJogo takes as no game to load.
    pegaLista = InfosMenuDidatico{};
    bool achou = false;
    bool livroNoCatalogo = false;
    for (const auto& entrada : InfosMenu) {
        if (entrada.NumLivro != InfosControle::LivroEscolhido) {
            continue;
        }
        livroNoCatalogo = true;
        // The loop goes on after a match, so if the book has several entries, the last one holding
        // this index wins.
        if (indice >= 0 && static_cast<std::size_t>(indice) < entrada.Lista.size()) {
            pegaLista = entrada.Lista[static_cast<std::size_t>(indice)];
            achou = true;
        }
    }
    if (!achou) {
        Log::error(livroNoCatalogo
                       ? "lesson catalogue: book " + livro + " has no lesson index " + std::to_string(indice)
                       : "lesson catalogue: no entry for book " + livro);
    }
    return achou;
}

void UteisDidaticos::VerificaJogos(int id) {
    if (pegaRegistro(id)) {
        GuardaNumJogoAtual = pegaLista.ID;
    } else {
        // Without a record the index is still kept in range, because the background path is built
        // from it: with ten lessons, 12 becomes 9.
        GuardaNumJogoAtual = std::clamp(id, 0, InfosControle::NumAtividades - 1);
    }
    // Loading the game also sets the buttons of the record.
    CarregaPrefabJogo(pegaLista.JogoAtual, 0);
}

void UteisDidaticos::CarregaPrefabJogo(int IdObj, float posX) {
    InfosDidaticos::Rodada = 0;
    Log::info(" >> " + livro + "/Lesson " + std::to_string(IdObj) + "/Prefab/Game" + std::to_string(IdObj));
    // Before the game appears, so that a game starting with input off (while its first prompt
    // plays) keeps it off; also without a game, so that the screen never stays without input.
    setActive(EvntSystem, true);
    SceneObject* principal = scene()->findIncludingInactive("CanvasPrincipal");
    SceneObject* jogo = nullptr;
    if (principal == nullptr) {
        Log::error("lesson host: the scene has no CanvasPrincipal for the game");
    } else if (IdObj < 1 || IdObj > InfosControle::NumAtividades) {
        Log::warning("lesson host: no game to load for lesson index " + std::to_string(GuardaNumJogoAtual));
    } else {
        jogo = instantiate(caminhoJogo(IdObj), principal);
        if (jogo == nullptr) {
            Log::warning("lesson host: lesson " + std::to_string(IdObj) + " has no game template (" +
                         caminhoJogo(IdObj) + "); showing its background without a game");
        }
    }
    if (jogo != nullptr) {
        jogo->setAnchoredPosition({posX, 0});
        // posX also decides the game's role, by exact comparison: element 0 is the current game, 2
        // the previous, 1 the next. Only the current one is activated and recorded as started;
        // another value stores no handle.
        if (posX == posiJogosX[0]) {
            // Stored before the activation below, so an end reported while the game wakes already
            // passes the check in FimJogoDe.
            JogoAtual = jogo->handle();
            Progresso::IniciaLicao(GuardaNumJogoAtual);
            jogo->setActive(true);
        } else if (posX == posiJogosX[2]) {
            JogoAnterior = jogo->handle();
            jogo->setActive(false);
        } else if (posX == posiJogosX[1]) {
            JogoPosterior = jogo->handle();
            jogo->setActive(false);
        }
    }
    // Built from the index rather than IdObj, so a lesson without a record or game still gets a
    // background. It has to come before poeFundo, which inspects the texture set here.
    poeTextura("BackgroundGame", caminhoBackground(GuardaNumJogoAtual + 1), false);
    poeFundo();
    VerificarSetas();
}

void UteisDidaticos::VerificarSetas() {
    setActive(BtnAudio, pegaLista.BtnAudio);
    setActive(BtnMenuAtividade, pegaLista.BtnMenu);
    setActive(BtnRA, pegaLista.BtnRA);
    setActive(BtnRAScore, pegaLista.BtnRA);
    // The flags allow both arrows at once, but the buttons take them over only when liberaSetas
    // calls VerificaStatusBotao after tempoSetas.
    AtivaSetaRetroceder = true;
    AtivaSetaAvancar = true;
    setActive(CanvasBotoes, true);
    startRoutine(liberaSetas());
}

Routine UteisDidaticos::liberaSetas() {
    co_await wait(tempoSetas);
    if (auto* botoes = scene()->findComponent<BotoesDidaticos>(true)) {
        botoes->VerificaStatusBotao();
    }
}

UteisDidaticos::MudancaDeLicao::MudancaDeLicao(UteisDidaticos& host) : host_(host.handleAs<UteisDidaticos>()) {
    // A count rather than a flag: if two changes overlap, the end of the first brings it from 2 to
    // 1 and the host still counts as changing.
    ++host.mudancas_;
}

UteisDidaticos::MudancaDeLicao::~MudancaDeLicao() {
    // Goes through a handle because the routine holding this guard may be torn down after the host
    // is gone.
    if (UteisDidaticos* host = host_.get()) {
        --host->mudancas_;
    }
}

// The waits add up to 0.2 + 0.1 + 0.5 + 0.2 = 1.0 second, within the 1.8 seconds for which an
// accepted arrow click blocks another.
Routine UteisDidaticos::MudaJogo(bool avanca) {
    // Lives in the routine's frame, so the mark is lifted however the routine ends.
    const MudancaDeLicao mudanca = marcaMudanca();
    co_await wait(0.2);
    setActive(NumAnimado, false);
    co_await wait(0.1);
    SceneObject* controle = scene()->find("Controle");
    auto* animacoes = controle != nullptr ? controle->getComponent<Animacoes>() : nullptr;
    if (animacoes == nullptr) {
        Log::error("lesson host: no Animacoes on a \"Controle\" object to slide the game");
    } else if (SceneObject* atual = JogoAtual.get()) {
        animacoes->MudaJogo(atual, 0.1F, 0.4F, avanca ? -5000.0F : 5000.0F, 0, easeInOutBack);
    }
    // Equals the 0.1 and 0.4 given to the slide together; change them as one.
    co_await wait(0.5);
    const int ultimo = InfosControle::NumAtividades - 1;
    // The index wraps by itself (9 to 0 and 0 to 9 with ten lessons), while vizinho comes from the
    // record still in pegaLista. It must be read before pegaRegistro replaces that record.
    int vizinho = 0;
    if (avanca) {
        GuardaNumJogoAtual = GuardaNumJogoAtual >= ultimo ? 0 : GuardaNumJogoAtual + 1;
        vizinho = pegaLista.JogoPosterior - 1;
    } else {
        GuardaNumJogoAtual = GuardaNumJogoAtual <= 0 ? ultimo : GuardaNumJogoAtual - 1;
        vizinho = pegaLista.JogoAnterior - 1;
    }
    // onStart reads this after a scene reload, so repeating from the score panel reopens the new
    // lesson, not the one picked in the menu.
    NumJogoMenu = GuardaNumJogoAtual;
    // A lesson without a record names no neighbour: go on by the index alone.
    if (vizinho < 0 || vizinho > ultimo) {
        vizinho = GuardaNumJogoAtual;
    }
    if (pegaRegistro(vizinho)) {
        GuardaNumJogoAtual = pegaLista.ID;
    }
    setActive(NumAnimado, true);
    co_await wait(0.2);
    // The spoken instruction of some lessons plays on the host, so destroying the old game would
    // not silence it.
    if (auto* proprio = getComponent<AudioPlayer>()) {
        proprio->stop();
    }
    if (SceneObject* atual = JogoAtual.get()) {
        if (auto* audioJogo = atual->getComponent<AudioPlayer>()) {
            audioJogo->stop();
        }
        atual->destroy();
    }
    // If no new game loads, no handle to the old one remains for FimJogoDe or TocarSomDidatico to
    // find.
    JogoAtual.reset();
    CarregaPrefabJogo(pegaLista.JogoAtual, 0);
}

void UteisDidaticos::FimJogoDe(const SceneObject& jogo) {
    // Compares identity, so a late end from a replaced game cannot complete the lesson now on
    // screen.
    if (JogoAtual.get() != &jogo) {
        Log::warning("lesson host: ignoring the end of " + jogo.path() + ", which is not the current game");
        return;
    }
    FimJogo();
}

void UteisDidaticos::FimJogo() {
    // MudaJogo moves GuardaNumJogoAtual 0.2 seconds before it destroys the old game. An end
    // accepted in that gap would be saved under the wrong lesson.
    if (mudandoLicao()) {
        Log::warning("lesson host: ignoring a game's end while the lesson changes");
        return;
    }
    // The reward panel needs clicks, even if input was off when the game ended.
    setActive(EvntSystem, true);
    InfosControle::GravaDidatico(GuardaNumJogoAtual);
    Progresso::ConcluiLicao(GuardaNumJogoAtual);
    setActive(CanvasBotoes, false);
    mostraCaixaRecompensa(true);
    setActive(CanvasRecompensa, true);
    const int i = GuardaNumJogoAtual;
    if (const auto recompensa = caminhoRecompensa(InfosControle::LivroEscolhido, i)) {
        poeTextura("ImgRecompensa", *recompensa, true);
    }
    if (const auto peca = caminhoPeca(InfosControle::LivroEscolhido, i)) {
        poeTextura("ImgPeca", *peca, true);
    }
}

void UteisDidaticos::mostraCaixaRecompensa(bool visivel) {
    if (caixaRecompensa >= BoxRecompensa.size()) {
        Log::error("lesson host: BoxRecompensa has no element " + std::to_string(caixaRecompensa));
        return;
    }
    setActive(BoxRecompensa[caixaRecompensa], visivel);
}

void UteisDidaticos::poeTextura(const std::string& nomeObjeto, const std::string& caminho,
                                bool tamanhoNativo) {
    SceneObject* alvo = scene()->findIncludingInactive(nomeObjeto);
    auto* imagem = alvo != nullptr ? alvo->getComponent<RawImage>() : nullptr;
    if (imagem == nullptr) {
        Log::error("lesson host: no raw image named " + nomeObjeto + " for " + caminho);
        return;
    }
    // Assigned even when the load gives nothing, so an earlier lesson's picture does not stay; the
    // native size is then skipped, having no texture to take it from.
    imagem->texture = engine().resources().load<Texture>(caminho);
    if (tamanhoNativo && imagem->texture != nullptr) {
        imagem->setNativeSize();
    }
}

void UteisDidaticos::BotaoRecompensa() {
    if (SceneObject* caixa = scene()->findIncludingInactive("Recompensa_" + livro)) {
        caixa->setActive(false);
    }
    setActive(Score, true);
    // The label shows the number, not the index: index 3 reads "Lesson 4".
    if (Text* texto = TxtLesson.get()) {
        texto->text = "Lesson " + std::to_string(GuardaNumJogoAtual + 1);
    }
}

void UteisDidaticos::BotoesScore(bool avancar) {
    if (!avancar) {
        engine().scenes().reloadActive();
        return;
    }
    // Unlike the arrows, this does not wrap: with ten lessons, indexes 0 to 8 go on to the next
    // and 9 returns to the menu. The buttons FimJogo hid come back through VerificarSetas once the
    // next lesson is loaded.
    if (GuardaNumJogoAtual < InfosControle::NumAtividades - 1) {
        startRoutine(MudaJogo(true));
        setActive(CanvasRecompensa, false);
        setActive(Score, false);
        mostraCaixaRecompensa(false);
        return;
    }
    setActive(EvntSystem, false);
    LoadingDidatico::Menu = true;
    carregaCena("MenuDidaticos");
}

void UteisDidaticos::Ajuda() {
    const int indice = indiceDoLivro(InfosControle::LivroEscolhido);
    if (indice < 0) {
        return;
    }
    // A toggle: the same call opens the panel and closes it again.
    if (SceneObject* painel = CanvasTitulo[static_cast<std::size_t>(indice)].get()) {
        painel->setActive(!painel->activeSelf());
    } else {
        Log::warning("lesson host: book " + livro + " has no help panel");
    }
}

void UteisDidaticos::MenuAtividade() {
    ChamaFuncao.invoke();
}

void UteisDidaticos::FecharDidatico() {
    setActive(EvntSystem, false);
    LoadingDidatico::Menu = true;
    carregaCena("MenuDidaticos");
}

void UteisDidaticos::RA() {
    InfosControle::InstanciaMsg(InfosControle::MsgRealidadeAumentada);
}

void UteisDidaticos::ChamaCenaRA() {
    // Also covers a failed lookup, since the cleared record has an empty name.
    if (pegaLista.StrCenaRA.empty()) {
        Log::warning("lesson host: lesson index " + std::to_string(GuardaNumJogoAtual) +
                     " names no AR scene");
        return;
    }
    carregaCena(pegaLista.StrCenaRA);
}

void UteisDidaticos::carregaCena(const std::string& cena) { Loading::abre(CanvasLoad, cena, "lesson host"); }

Routine UteisDidaticos::TocarSomDidatico() {
    setActive(EvntSystem, false);
    SceneObject* fonte = nullptr;
    switch (fonteAudioDidatico(InfosControle::LivroEscolhido, GuardaNumJogoAtual)) {
    case FonteAudio::Anfitriao:
        fonte = &object();
        break;
    case FonteAudio::Jogo:
        fonte = JogoAtual.get();
        break;
    case FonteAudio::Nenhuma:
        break;
    }
    if (auto* player = fonte != nullptr ? fonte->getComponent<AudioPlayer>() : nullptr) {
        player->playOneShot(AudioDidatico);
    }
    // Input stays off for the length of the clip. Without a clip the wait is 0.0, so the line that
    // restores input is still reached.
    co_await wait(AudioDidatico != nullptr ? AudioDidatico->lengthSeconds() : 0.0);
    setActive(EvntSystem, true);
}

} // namespace lumora::app
