// The school web service client: the operations of InfosControle that talk to it.
#include "app/shell/InfosControle.h"

#include "app/shell/Abertura.h"
#include "app/shell/TextSplit.h"
#include "app/webservice/WebServiceSettings.h"
#include "app/webservice/WebServiceWire.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"


namespace lumora::app {

namespace {

auto isDone(const std::shared_ptr<HttpRequest>& request) {
    return [request] { return request->isDone(); };
}

// Lets the opening screen's form take input again after a failed login.
void liberaFormulario() {
    if (auto* abertura = Engine::current().activeScene().findComponent<Abertura>(true)) {
        if (SceneObject* bloqueio = abertura->ImgBloqueio.get()) {
            bloqueio->setActive(false);
        }
    }
}

// Each piece that names a known book, in order, followed by "|"; resets each such book.
std::string registraLivros(const std::vector<std::string>& pieces) {
    std::string livros;
    for (const std::string& piece : pieces) {
        for (const std::string& id : InfosControle::ListaIDLivros) {
            if (piece == id) {
                Log::info("Livro Cadastrado");
                livros += piece + "|";
                InfosControle::GravaLivroUsuario(false, piece);
            }
        }
    }
    return livros;
}

} // namespace

HttpClient& InfosControle::http() { return Engine::current().service<HttpClient>(); }

void InfosControle::applySettings(const WebServiceSettings& settings) {
    URL = settings.endpoint();
    URLVerificaInternet = settings.probeUrl;
}

Routine InfosControle::VerificaInternet(std::function<void(bool)> res) {
    auto request = http().get(URLVerificaInternet);
    co_await waitUntil(isDone(request));
    res(!request->isNetworkError());
    co_await nextFrame();
}

Routine InfosControle::VerificaLogin(std::string strUsuario, std::string strSenha, Event funcao) {
    auto request = http().get(URL + WebServiceWire::loginQuery(strUsuario, strSenha));
    co_await waitUntil(isDone(request));
    // A network failure leaves the body empty, which has no label.
    const auto label = WebServiceWire::labelText(request->body());
    request.reset();
    if (!label) {
        InstanciaMsg(MsgErroServidor);
        liberaFormulario();
        co_return;
    }
    if (WebServiceWire::isRefusal(*label)) {
        InstanciaMsg(MsgUsuarioIncorreto);
        liberaFormulario();
        co_return;
    }
    const auto fields = TextSplit::split(*label, '*');
    const auto falhasAntes = store().failedWrites();
    store().setString("Usuario", strUsuario);
    store().setString("IDUsuario", fields.front());
    store().setString("LivrosCadastrados", std::to_string(LivroEscolhido));
    GravaLivroUsuario(false, std::to_string(LivroEscolhido));
    GravarSom("S");
    // A login the device could not save would be gone at the next start: say so and let the
    // form be used again rather than going on.
    if (store().failedWrites() != falhasAntes) {
        AvisaFalhaGravacao();
        liberaFormulario();
        co_return;
    }
    funcao.invoke();
}

Routine InfosControle::VerificaLivroIDAluno() {
    const std::string idAluno = store().getString("IDUsuario");
    if (!WebServiceWire::isStudentId(idAluno)) {
        co_return;
    }
    auto request = http().get(URL + WebServiceWire::bookQuery(idAluno));
    co_await waitUntil(isDone(request));
    const auto label = WebServiceWire::labelText(request->body());
    request.reset();
    if (!label) {
        co_return;
    }
    store().setString("LivrosCadastrados", registraLivros(TextSplit::split(*label, '*')));
}

void InfosControle::VerificaLivros(const std::string& strResp) {
    std::vector<std::string> ids;
    for (const std::string& piece : TextSplit::split(strResp, '#')) {
        ids.push_back(piece.substr(0, piece.find('|')));
    }
    const std::string livros = registraLivros(ids);
    if (livros.empty()) {
        InstanciaMsg(MsgUsuarioSemLivro);
        return;
    }
    store().setString("LivrosCadastrados", livros);
}

} // namespace lumora::app
