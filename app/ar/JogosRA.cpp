#include "app/ar/JogosRA.h"

#include "app/lessons/Randomizar.h"
#include "app/progress/Progresso.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Loading.h"
#include "app/shell/LoadingDidatico.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <numeric>

namespace lumora::app {

void JogosRA::onStart() {
    audioAcerto = engine().resources().load<AudioClip>(InfosDidaticos::SomAcerto);
    audioErro = engine().resources().load<AudioClip>(InfosDidaticos::SomErro);
    if (Lista.empty()) {
        Log::error(object().path() + ": the AR drag game has no questions");
        return;
    }
    sortRodada.resize(Lista.size());
    std::iota(sortRodada.begin(), sortRodada.end(), 0);
    Randomizar::randomizaNumeroList(sortRodada);
    startRoutine(TempoAudio());
}

const InfoRA* JogosRA::perguntaAtual() const {
    if (rodada < 0 || static_cast<std::size_t>(rodada) >= sortRodada.size()) {
        return nullptr;
    }
    return &Lista[static_cast<std::size_t>(sortRodada[static_cast<std::size_t>(rodada)])];
}

void JogosRA::toca(const std::shared_ptr<AudioClip>& clip) {
    if (auto* player = getComponent<AudioPlayer>(); player != nullptr && clip) {
        player->playOneShot(clip);
        sons.push_back(clip->name());
    }
}

Routine JogosRA::TocarSom(std::shared_ptr<AudioClip> audio) {
    bloqueiaClique = true;
    PodeArrastar = false;
    toca(audio);
    co_await wait(audio ? audio->lengthSeconds() : 0.0);
    PodeArrastar = true;
    bloqueiaClique = false;
}

Routine JogosRA::TempoAudio() {
    co_await wait(esperaPergunta);
    if (rodada == 0) {
        // Counted here, not at the start: a scene that hands over to its twin at once is one start.
        Progresso::IniciaRA(NumJogo);
    }
    if (const InfoRA* pergunta = perguntaAtual()) {
        Log::info("AR prompt: " + pergunta->NomeObjeto);
        co_await TocarSom(pergunta->Audio);
    }
}

void JogosRA::TocarAudio() {
    const InfoRA* pergunta = perguntaAtual();
    if (bloqueiaClique || pergunta == nullptr) {
        return;
    }
    bloqueiaClique = true;
    startRoutine(TocarSom(pergunta->Audio));
}

bool JogosRA::VerificaAcerto(const std::string& nomeObj, const std::string& nomeColisor) {
    const InfoRA* pergunta = perguntaAtual();
    const SceneObject* alvo = pergunta != nullptr ? pergunta->ColisorObjeto.get() : nullptr;
    if (alvo == nullptr || nomeObj != pergunta->NomeObjeto || nomeColisor != alvo->name()) {
        toca(audioErro);
        if (pergunta != nullptr) {
            Progresso::RespostaRA(NumJogo, false, pergunta->NomeObjeto);
        }
        return false;
    }
    toca(audioAcerto);
    Progresso::RespostaRA(NumJogo, true, pergunta->NomeObjeto);
    pergunta->ColisorObjeto->destroy();
    if (SceneObject* objeto = pergunta->Objeto.get()) {
        objeto->setTag("Untagged");
    }
    AnimacaoAnimator = pergunta->Animator;
    AnimacaoAnimation = !pergunta->Animator && pergunta->Animation;
    if (SceneObject* efeito = Efeito.get()) {
        efeito->setActive(true);
    }
    return true;
}

void JogosRA::ProxRodada() {
    if (terminado) {
        return;
    }
    if (SceneObject* efeito = Efeito.get()) {
        efeito->setActive(false);
    }
    ++rodada;
    if (perguntaAtual() != nullptr) {
        startRoutine(TempoAudio());
        return;
    }
    terminado = true;
    PodeArrastar = false;
    if (SceneObject* recompensa = CanvasRecompensa.get()) {
        recompensa->setActive(true);
    } else {
        Log::error(object().path() + ": the AR drag game has no CanvasRecompensa");
    }
    InfosControle::GravaDidaticoRA(NumJogo);
    Progresso::ConcluiRA(NumJogo);
}

void JogosRA::Ajuda() {
    if (SceneObject* painel = CanvasTitulo.get()) {
        painel->setActive(!painel->activeSelf());
    }
}

void JogosRA::Voltar() {
    PodeArrastar = false;
    UteisDidaticos::NumJogoMenu = NumJogoDidatico;
    LoadingDidatico::Menu = false;
    Loading::abre(TelaLoad, "Didaticos", object().path());
}

void JogosRA::AtivaObj(bool ativa) {
    for (const InfoRA& pergunta : Lista) {
        if (SceneObject* objeto = pergunta.Objeto.get()) {
            objeto->setActive(ativa);
        }
    }
}

void JogosRA::ErroCamera() {
    if (trocandoCena) {
        return;
    }
    trocandoCena = true;
    PodeArrastar = false;
    stopAllRoutines(); // no prompt while the twin loads
    if (auto* player = getComponent<AudioPlayer>()) {
        player->stop();
    }
    UteisDidaticos::NumJogoMenu = NumJogoDidatico;
    const std::string gemea = engine().activeScene().name() + sufixoSemRA;
    Log::warning("no camera picture: " + gemea + " instead");
    Loading::abre(TelaLoad, gemea, object().path());
}

} // namespace lumora::app
