#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace lumora {
class KeyValueStore;
class HttpClient;
class SceneObject;
} // namespace lumora

namespace lumora::app {

struct WebServiceSettings;

// App-wide constants, message texts, the progress store and the school web service client.
// Everything is static and runs on the main thread. The web service operations live in
// app/webservice/InfosControle.cpp.
class InfosControle {
public:
    InfosControle() = delete;

    // Endpoint of every web service request, built from the settings at start-up.
    static inline std::string URL;
    // The page the connectivity probe fetches, from the settings.
    static inline std::string URLVerificaInternet;

    static constexpr int NumAtividades = 10;
    static constexpr int NumAtividadesRA = 3;
    static inline const std::vector<std::string> ListaIDLivros{"65", "73", "74", "76"};
    static constexpr int LivroEscolhido = 76;

    static inline const std::string MsgSemNet =
        "Não foi possível conectar com o servidor, por favor verifique sua conexão com a internet.";
    static inline const std::string MsgErroServidor = "Erro ao conectar com o servidor.";
    static inline const std::string MsgUsuarioIncorreto = "Senha ou usuário incorreto.";
    static inline const std::string MsgUsuarioSemLivro = "Usuário não possui livros da série Lumora cadastrados.";
    static inline const std::string MsgDeletarFoto = "Deseja realmente deletar esta foto?";
    static inline const std::string MsgLogoff = "Deseja realmente trocar de usuário?";
    static inline const std::string MsgEmBreve = "Os jogos em Realidade Aumentada serão liberados em breve.";
    // The two blanks before "e" are part of the text.
    static inline const std::string MsgRealidadeAumentada =
        "Ao realizar as atividades em Realidade Aumentada, fique sempre atento aos perigos fisícos  e aos objetos "
        "ao seu redor.";
    static inline const std::string MsgErroRA = "Erro ao iniciar a atividade de Realidade Aumentada.";
    // The device refused to save progress (full or read-only storage); the app goes on in memory.
    static inline const std::string MsgErroGravacao =
        "Não foi possível salvar o progresso neste aparelho. Verifique se há espaço livre.";
    static inline const std::string MsgErroSalvar = "Não foi possível salvar a pintura.";
    // A loader whose scene cannot be opened; the child stays on the screen they were on.
    static inline const std::string MsgTelaIndisponivel = "Esta tela ainda não pode ser aberta.";

    // The progress store of the running engine.
    static KeyValueStore& store();

    // Resets book strLivro: all lessons and AR activities "N". gravaLivro is ignored.
    static void GravaLivroUsuario(bool gravaLivro, const std::string& strLivro);
    // Marks lesson numDidatico (0 to 9) of the chosen book done; outside the range nothing changes.
    static void GravaDidatico(int numDidatico);
    // Marks AR activity numDidatico (0 to 2) of the chosen book done.
    static void GravaDidaticoRA(int numDidatico);
    static void GravarSom(const std::string& strLigado);
    // Deletes every key; with reiniciaCena the opening scene is loaded at once, without a loader.
    static void LimparPlayerPrefs(bool reiniciaCena);
    // Sets the theme of the chosen book on the audio player of ObjSom and plays it when "TocarSom" is "S".
    static void VerificaSom(SceneObject& ObjSom);
    // The same with the lesson menu's music.
    static void VerificaSomDidatico(SceneObject& ObjSom);
    // Shows strErro in a new message box from "Prefabs/CanvasMsg"; its buttons follow from the text.
    // Returns the box, or nullptr when the template cannot be made.
    static SceneObject* InstanciaMsg(const std::string& strErro);

    // Store faults: the first one the store reports is shown as MsgErroGravacao, on the scene on
    // screen, until a grown-up closes that box (a change of scene shows it again on the next one).
    static void observaGravacao(KeyValueStore& store);
    // Shows MsgErroGravacao now unless its box is already open.
    static void AvisaFalhaGravacao();
    // Frame hook: puts the pending store message on a scene that has none.
    static void mostraAvisoGravacao();

    // School web service (routines to start on a component).
    static void applySettings(const WebServiceSettings& settings);
    // Connectivity probe: res(false) on a network failure, res(true) on any answer.
    static Routine VerificaInternet(std::function<void(bool)> res);
    // Login; funcao is invoked once on success. Failures show their message box.
    static Routine VerificaLogin(std::string strUsuario, std::string strSenha, Event funcao);
    // The books of the stored student, into "LivrosCadastrados".
    static Routine VerificaLivroIDAluno();
    // Parses a "#"-separated book list ("73|x#76|y").
    static void VerificaLivros(const std::string& strResp);

private:
    static HttpClient& http();
    static void marcaConcluida(const std::string& key, int flags, int index);

    static inline bool avisoGravacaoPendente = false;
    static inline bool avisoGravacaoDado = false;
    static inline Handle<SceneObject> caixaGravacao;
};

} // namespace lumora::app
