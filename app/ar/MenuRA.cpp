/*
 * Turns the stored completion records into the look of the menu's tiles and guards the way into an
 * activity. On start each entry of Lista gets its state from estadoDe, and mostraEstado puts it on
 * the entry's tile. A tap goes through Abrir, which works the state out again and keeps the scene
 * name in cenaEscolhida_. ChamaCenaRA loads that name once the message is confirmed, so it needs
 * an Abrir that got through before it.
 */
#include "app/ar/MenuRA.h"

#include "app/shell/CompletionString.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Loading.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lumora::app {
namespace {
const std::string livro = std::to_string(InfosControle::LivroEscolhido);

// A missing child is logged and skipped, so one incomplete tile does not keep the rest of the menu
// from being set up.
void mostraFilho(SceneObject& botao, const std::string& nome, bool visivel) {
    if (SceneObject* filho = botao.findChild(nome)) {
        filho->setActive(visivel);
    } else {
        Log::error("MenuRA: the tile " + botao.path() + " has no child " + nome);
    }
}
} // namespace

// The finished test comes first and uses the activity's own number, NumDidaticoRA; only then does
// the lesson's number, NumDidatico, decide between open and locked. With the activity done and its
// lesson not, the result is Concluida.
MenuRA::Estado MenuRA::estadoDe(const InfoMenuRA& atividade, const std::string& licoesFeitas,
                                const std::string& atividadesFeitas) {
    if (CompletionString::isDone(atividadesFeitas, atividade.NumDidaticoRA)) {
        return Estado::Concluida;
    }
    return CompletionString::isDone(licoesFeitas, atividade.NumDidatico) ? Estado::Liberada
                                                                         : Estado::Bloqueada;
}

void MenuRA::onStart() {
    InfosControle::VerificaSom(object());
    VerificaAtividades();
    mostraPastaImpressao();
}

// A root of /app/content/res gives /app/content/print: parent_path drops the last name and "print"
// takes its place.
std::filesystem::path MenuRA::pastaImpressao() const {
    return std::filesystem::absolute(engine().resources().root()).lexically_normal().parent_path() / "print";
}

void MenuRA::mostraPastaImpressao() {
    SceneObject* linha = TxtResponsaveis.get();
    auto* texto = linha != nullptr ? linha->getComponent<Text>() : nullptr;
    if (texto == nullptr) {
        Log::error("MenuRA: no text TxtResponsaveis on " + object().path());
        return;
    }
    // Only the first marker is replaced, and a text without one stays as it is. Joining with an
    // empty path ends the folder name with a separator.
    if (const auto marca = texto->text.find(MarcaPasta); marca != std::string::npos) {
        texto->text.replace(marca, MarcaPasta.size(), (pastaImpressao() / "").string());
    }
}

void MenuRA::VerificaAtividades() {
    const KeyValueStore& store = InfosControle::store();
    const std::string licoes = store.getString("AtivComp_" + livro);
    const std::string atividades = store.getString("AtivCompRA_" + livro);
    for (const InfoMenuRA& atividade : Lista) {
        mostraEstado(atividade, estadoDe(atividade, licoes, atividades));
    }
}

void MenuRA::mostraEstado(const InfoMenuRA& atividade, Estado estado) {
    SceneObject* botao = atividade.Botao.get();
    if (botao == nullptr) {
        Log::error("MenuRA: the activity " + atividade.StrCenaRA + " has no tile on " + object().path());
        return;
    }
    // The two marks exclude each other, and an open activity shows neither.
    mostraFilho(*botao, "Cadeado", estado == Estado::Bloqueada);
    mostraFilho(*botao, "Check", estado == Estado::Concluida);
    if (auto* button = botao->getComponent<Button>()) {
        button->setInteractable(estado != Estado::Bloqueada);
    }
    SceneObject* legenda = botao->findChild("TxtEstado");
    if (auto* texto = legenda != nullptr ? legenda->getComponent<Text>() : nullptr) {
        switch (estado) {
        case Estado::Bloqueada:
            // NumDidatico counts from zero and the caption from one, so 4 is shown as 5.
            texto->text = TxtBloqueada + " " + std::to_string(atividade.NumDidatico + 1);
            break;
        case Estado::Liberada:
            texto->text = TxtLiberada;
            break;
        case Estado::Concluida:
            texto->text = TxtConcluida;
            break;
        }
    } else {
        Log::error("MenuRA: the tile " + botao->path() + " has no text TxtEstado");
    }
}

void MenuRA::Abrir(int indice) {
    if (indice < 0 || static_cast<std::size_t>(indice) >= Lista.size()) {
        Log::error("MenuRA: no activity " + std::to_string(indice) + " in the list of " + object().path());
        return;
    }
    const InfoMenuRA& atividade = Lista[static_cast<std::size_t>(indice)];
    const KeyValueStore& store = InfosControle::store();
    // The state comes from the store again and not from the tile, so a call that bypasses the
    // tile's button is refused as well.
    if (estadoDe(atividade, store.getString("AtivComp_" + livro), store.getString("AtivCompRA_" + livro)) ==
        Estado::Bloqueada) {
        Log::info("MenuRA: " + atividade.StrCenaRA + " stays locked until lesson " +
                  std::to_string(atividade.NumDidatico + 1) + " is done");
        return;
    }
    // Set only past both checks: a refused tap leaves an earlier choice in place.
    cenaEscolhida_ = atividade.StrCenaRA;
    InfosControle::InstanciaMsg(InfosControle::MsgRealidadeAumentada);
}

void MenuRA::ChamaCenaRA() {
    if (!cenaEscolhida_) {
        Log::warning("MenuRA: the safety message was confirmed with no activity chosen");
        return;
    }
    carregaCena(*cenaEscolhida_);
}

void MenuRA::Voltar() {
    carregaCena("MenuPrincipal");
}

void MenuRA::carregaCena(const std::string& cena) {
    Loading::abre(CanvasLoad, cena, "MenuRA");
}

} // namespace lumora::app
