#pragma once

#include "engine/core/Handle.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace lumora {
class AudioClip;
class Engine;
class SceneObject;
} // namespace lumora

namespace lumora::app {

// Captions: while a spoken clip plays, the words it says show in a panel at the bottom of the
// screen (or where the scene puts its own), for a child on a muted tablet or a grown-up who cannot
// follow the English by ear. Off unless the store's "Legendas" is "S" (the main menu's options box
// switches it). One per engine, as a service that looks once per frame at what the mixer plays, so
// every screen and game that plays a captioned clip shows its caption without doing anything itself.
class Legendas {
public:
    // A clip's name (its sound file's name) and the words it says.
    using Tabela = std::unordered_map<std::string, std::string>;

    static inline const std::string Chave = "Legendas";
    // The panel: a canvas whose "Painel/TxtLegenda" carries the Text; nothing in it takes input.
    // A scene that wants it elsewhere (beside an AR page) has its own, an object NomePainel,
    // usually inactive; the others get one made from PrefabLegenda.
    static inline const std::string PrefabLegenda = "Prefabs/CanvasLegenda";
    static inline const std::string NomePainel = "CanvasLegenda";
    static inline const std::string NomeTexto = "Painel/TxtLegenda";

    explicit Legendas(Tabela tabela) : tabela_(std::move(tabela)) {}

    // What every sound of a book's vocabulary file says ({"entries": [{"sounds": [{"path",
    // "says"}]}]}), by clip name. A DataError names the file and the entry when the file is broken
    // or gives one clip name two different texts.
    static Tabela LeVocabulario(const std::filesystem::path& arquivo);
    static Tabela parseVocabulario(const std::string& texto, const std::string& arquivo);

    // The setting in the progress store; absent reads as off.
    static bool Ligadas();
    static void GravaLegendas(bool ligadas);

    // The caption of a clip; nullptr when it has none.
    const std::string* legendaDe(const AudioClip& clip) const;
    const Tabela& tabela() const { return tabela_; }

    // Shows the caption of the clip started last among those playing now (with the setting on),
    // in the scene's own panel or one made on the scene on screen; hides the panel otherwise.
    void atualiza(Engine& engine);

private:
    SceneObject* painel(Engine& engine);

    Tabela tabela_;
    Handle<SceneObject> painel_;
};

// Reads the captions from the book's vocabulary file and has them follow the sounds of every
// frame. A broken or missing file is logged and leaves captions out; the app goes on without.
void instalaLegendas(Engine& engine, const std::filesystem::path& vocabulario);

} // namespace lumora::app
