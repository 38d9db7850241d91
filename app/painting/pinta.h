#pragma once

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace lumora::app {

// The painting screen's save and back buttons. Saving takes the screen without its tool bars
// (and without the cursor), the logo moved aside, as "Pintura_<day>-<month>-<year>-<hms>.png"
// into the app's picture folder, and plays the camera sound once the file is written.
class pinta : public Component {
public:
    static constexpr float logoSalvando = 300;
    static constexpr float logoParado = 71;
    static constexpr double tempoFlash = 1.0;

    Handle<SceneObject> TiraParaSalvar;
    Handle<AudioPlayer> tocador;
    Handle<SceneObject> Logo;
    // The loading panel that leaves for the main menu.
    Handle<SceneObject> Load;

    void ClicaSalva();
    void ClicouVolta();

    // "Pintura_5-3-2019-9730": the numbers without leading zeros, as the gallery's names are.
    static std::string NomePintura(const std::tm& quando);
    // The file in `pasta` for `nome`: nome.png, or nome_2.png, nome_3.png ... when taken.
    static std::filesystem::path arquivoLivre(const std::filesystem::path& pasta, const std::string& nome);
    // The file written, or nothing when the capture or the write failed (no file is left then).
    static std::optional<std::filesystem::path> salvaTela(const std::filesystem::path& pasta, const std::string& nome);

    static void describe(TypeTable<pinta>& t) {
        t.field("TiraParaSalvar", &pinta::TiraParaSalvar)
            .field("tocador", &pinta::tocador)
            .field("Logo", &pinta::Logo)
            .field("Load", &pinta::Load)
            .call("ClicaSalva", &pinta::ClicaSalva)
            .call("ClicouVolta", &pinta::ClicouVolta);
    }

private:
    Routine salva();
    void mostraFerramentas(bool mostra);
    void moveLogo(float x);
};

} // namespace lumora::app
