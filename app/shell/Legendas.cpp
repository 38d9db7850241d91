/*
 * Shows what a playing sound says as text on a caption panel. LeVocabulario and parseVocabulario
 * turn a JSON file into a table from clip names to texts; instalaLegendas loads it once and
 * registers atualiza as a frame stage handler. atualiza asks the mixer for the newest playing clip
 * found in the table, then shows or hides the panel. An empty table is the off state, reached when
 * the vocabulary fails to load or the panel cannot be used.
 */
#include "app/shell/Legendas.h"

#include "app/shell/InfosControle.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonText.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <sstream>

namespace lumora::app {

namespace {
using nlohmann::json;

// The clip name of a resource path: its last part ("Audios/Livro_76/touch_the_kite").
std::string nomeDoClipe(const std::string& caminho) {
    // Captions are looked up by clip.name(), so the folders are cut off; a path without a slash is
    // already the name.
    const auto barra = caminho.rfind('/');
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

std::string textoDe(const json& valor, const char* campo, const std::string& arquivo, const std::string& onde) {
    // The order matters: [] on a const json needs an existing key, so the object and contains
    // tests must come first.
    if (!valor.is_object() || !valor.contains(campo) || !valor[campo].is_string() ||
        valor[campo].get<std::string>().empty()) {
        throw DataError(arquivo, onde, std::string("\"") + campo + "\" is a non-empty text, got " + quoteValue(valor));
    }
    return valor[campo].get<std::string>();
}

void leSons(const json& entrada, const std::string& arquivo, const std::string& onde, Legendas::Tabela& tabela) {
    if (!entrada.is_object()) {
        throw DataError(arquivo, onde, "an entry is an object, got " + quoteValue(entrada));
    }
    // An entry without sounds is valid and adds nothing.
    if (!entrada.contains("sounds")) {
        return;
    }
    const json& sons = entrada["sounds"];
    if (!sons.is_array()) {
        throw DataError(arquivo, onde, "\"sounds\" is a list, got " + quoteValue(sons));
    }
    for (std::size_t k = 0; k < sons.size(); ++k) {
        const std::string aqui = onde + ", sound " + std::to_string(k);
        const std::string nome = nomeDoClipe(textoDe(sons[k], "path", arquivo, aqui));
        const std::string diz = textoDe(sons[k], "says", arquivo, aqui);
        // emplace leaves an existing row alone. Folders are not part of the key, so "A/kite" and
        // "B/kite" share one row: the same text passes, a different one throws.
        const auto [lugar, novo] = tabela.emplace(nome, diz);
        if (!novo && lugar->second != diz) {
            throw DataError(arquivo, aqui,
                            "the clip " + nome + " says \"" + lugar->second + "\" elsewhere, here \"" + diz + "\"");
        }
    }
}
} // namespace

Legendas::Tabela Legendas::parseVocabulario(const std::string& texto, const std::string& arquivo) {
    const json documento = parseJsonText(texto, arquivo);
    if (!documento.is_object() || !documento.contains("entries") || !documento["entries"].is_array()) {
        throw DataError(arquivo, "", "expected {\"entries\": [...]}");
    }
    Tabela tabela;
    const json& entradas = documento["entries"];
    // One wrong entry throws out of the loop, so no partial table is returned. Positions in the
    // messages count from 0.
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        leSons(entradas[i], arquivo, "entry " + std::to_string(i), tabela);
    }
    return tabela;
}

Legendas::Tabela Legendas::LeVocabulario(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo);
    // An unreadable file raises the same DataError as a wrong entry, so instalaLegendas handles
    // both in one catch.
    if (!in) {
        throw DataError(arquivo.string(), "", "the vocabulary cannot be read");
    }
    std::stringstream texto;
    texto << in.rdbuf();
    return parseVocabulario(texto.str(), arquivo.string());
}

// Any value other than "S" leaves the captions off.
bool Legendas::Ligadas() { return InfosControle::store().getString(Chave) == "S"; }

void Legendas::GravaLegendas(bool ligadas) { InfosControle::store().setString(Chave, ligadas ? "S" : "N"); }

const std::string* Legendas::legendaDe(const AudioClip& clip) const {
    const auto achado = tabela_.find(clip.name());
    // The pointer leads into tabela_, so it must not be used after the table is cleared.
    return achado == tabela_.end() ? nullptr : &achado->second;
}

SceneObject* Legendas::painel(Engine& engine) {
    if (SceneObject* existente = painel_.get()) {
        return existente;
    }
    // A panel already in the scene is preferred to a new one. Inactive objects count because
    // atualiza hides the panel by deactivating it.
    SceneObject* novo = engine.activeScene().findIncludingInactive(NomePainel);
    if (novo == nullptr) {
        novo = instantiate(PrefabLegenda);
    }
    painel_ = novo != nullptr ? novo->handle() : Handle<SceneObject>();
    return novo;
}

void Legendas::atualiza(Engine& engine) {
    const auto* mixer = engine.findService<AudioOutput>();
    // Filtering inside the search lets a captioned voice be found under newer sounds that have no
    // caption.
    const auto clip = mixer != nullptr && !tabela_.empty()
                          ? mixer->newestPlaying([this](const AudioClip& c) { return legendaDe(c) != nullptr; })
                          : nullptr;
    // The engine's unnamed empty scene is on screen before the first scene is.
    if (clip == nullptr || !Ligadas() || engine.activeScene().name().empty()) {
        // Uses the stored handle rather than painel(), so no panel is made just to be hidden.
        if (SceneObject* aberto = painel_.get()) {
            aberto->setActive(false);
        }
        return;
    }
    SceneObject* alvo = painel(engine);
    SceneObject* linha = alvo != nullptr ? alvo->findChild(NomeTexto) : nullptr;
    auto* texto = linha != nullptr ? linha->getComponent<Text>() : nullptr;
    if (texto == nullptr) {
        // Said once: without its panel the captions are off for the rest of the run.
        const std::string qual = alvo != nullptr ? alvo->path() : PrefabLegenda;
        Log::error(qual + " cannot be made or has no " + NomeTexto + " with a Text; captions are off");
        // With the table empty, later frames find no clip and return early, so the error is not
        // repeated.
        tabela_.clear();
        if (alvo != nullptr) {
            alvo->destroy();
        }
        return;
    }
    // legendaDe cannot return null here: the clip was chosen by that same test and the table has
    // not changed since.
    texto->text = *legendaDe(*clip);
    alvo->setActive(true);
}

void instalaLegendas(Engine& engine, const std::filesystem::path& vocabulario) {
    Legendas::Tabela tabela;
    try {
        tabela = Legendas::LeVocabulario(vocabulario);
    } catch (const DataError& e) {
        // tabela is still empty at this point; the service is installed all the same, and atualiza
        // finds nothing to show.
        Log::error(std::string("captions are off: ") + e.what());
    }
    // The stage handler below holds only a raw pointer, so it relies on the engine keeping the
    // service it is given; the local shared_ptr ends with this function.
    auto legendas = std::make_shared<Legendas>(std::move(tabela));
    engine.provide(legendas);
    // After the frame's routines, which start most sounds, and before layout and drawing.
    engine.addStageHandler(FrameStage::Tweens, [&engine, raw = legendas.get()] { raw->atualiza(engine); });
}

} // namespace lumora::app
