#pragma once

#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"

#include <array>

namespace lumora::app {

// The opening screen: the intro, then the main menu for a stored student or the login form.
class Abertura : public Component {
public:
    Handle<SceneObject> CanvasLogin;
    Handle<SceneObject> CanvasAbertura;
    // The loading panel leading to the main menu.
    Handle<SceneObject> CanvasLoading;
    // Element 0: user name, element 1: password.
    std::array<Handle<TextInput>, 2> UsuarioSenha;
    // The login button; the scene binds it to VerificaLogin.
    Handle<Button> BtnOK;
    // Covers the form while a login runs.
    Handle<SceneObject> ImgBloqueio;
    Handle<SceneObject> BtnFecharLogin;
    // What a successful login invokes (the scene binds ChamaLoading).
    Event Funcao;

    static constexpr double tempoIntro = 2.0;

    void onAwake() override;

    void VerificaLogin();
    void TerminouAnimacao();
    void ChamaLoading();
    void FecharProjeto();

    static void describe(TypeTable<Abertura>& t) {
        t.field("CanvasLogin", &Abertura::CanvasLogin)
            .field("CanvasAbertura", &Abertura::CanvasAbertura)
            .field("CanvasLoading", &Abertura::CanvasLoading)
            .field("UsuarioSenha", &Abertura::UsuarioSenha)
            .field("BtnOK", &Abertura::BtnOK)
            .field("ImgBloqueio", &Abertura::ImgBloqueio)
            .field("BtnFecharLogin", &Abertura::BtnFecharLogin)
            .field("Funcao", &Abertura::Funcao)
            .call("VerificaLogin", &Abertura::VerificaLogin)
            .call("TerminouAnimacao", &Abertura::TerminouAnimacao)
            .call("ChamaLoading", &Abertura::ChamaLoading)
            .call("FecharProjeto", &Abertura::FecharProjeto);
    }

private:
    Routine esperaIntro();
    void resultadoInternet(bool conectado);
};

} // namespace lumora::app
