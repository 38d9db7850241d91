/*
 * Runs the opening screen in two stages: a timed intro, then either the loading panel or the login
 * form, depending on whether a user name is stored. A login attempt raises the blocking image,
 * probes the connection, and hands the credentials to InfosControle only if the probe succeeds.
 */
#include "app/shell/Abertura.h"

#include "engine/audio/AudioPlayer.h"
#include "app/shell/InfosControle.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace lumora::app {

void Abertura::onAwake() {
    setActive(BtnFecharLogin, false);
    if (auto* somAbertura = getComponent<AudioPlayer>()) {
        // Only an explicit "N" silences the intro; any other stored value plays it.
        if (InfosControle::store().getString("TocarSom") == "N") {
            somAbertura->stop();
        } else {
            somAbertura->play();
        }
    }
    startRoutine(esperaIntro());
}

Routine Abertura::esperaIntro() {
    co_await wait(tempoIntro);
    TerminouAnimacao();
}

void Abertura::TerminouAnimacao() {
    auto& store = InfosControle::store();
    if (store.hasKey("Usuario") && !store.getString("Usuario").empty()) {
        ChamaLoading();
        return;
    }
    setActive(CanvasAbertura, false);
    setActive(CanvasLogin, true);
}

void Abertura::VerificaLogin() {
    // The blocking image stops taps; this also stops a second attempt from the keyboard.
    if (SceneObject* bloqueio = ImgBloqueio.get(); bloqueio != nullptr && bloqueio->activeInHierarchy()) {
        return;
    }
    setActive(ImgBloqueio, true);
    startRoutine(InfosControle::VerificaInternet([this](bool conectado) { resultadoInternet(conectado); }));
}

void Abertura::resultadoInternet(bool conectado) {
    if (!conectado) {
        InfosControle::InstanciaMsg(InfosControle::MsgSemNet);
        // Lifts the block raised in VerificaLogin, or no further attempt could start.
        setActive(ImgBloqueio, false);
        return;
    }
    // The fields are read after the probe answers, so what they hold then is what is sent; an
    // unbound field counts as empty.
    const TextInput* usuario = UsuarioSenha[0].get();
    const TextInput* senha = UsuarioSenha[1].get();
    startRoutine(InfosControle::VerificaLogin(usuario != nullptr ? usuario->text() : std::string(),
                                              senha != nullptr ? senha->text() : std::string(), Funcao));
}

void Abertura::ChamaLoading() { setActive(CanvasLoading, true); }

void Abertura::FecharProjeto() { engine().requestQuit(); }

} // namespace lumora::app
