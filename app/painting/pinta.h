#pragma once

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <string>

namespace lumora {
struct WallTime;
}

namespace lumora::app {

// The painting screen's save and back buttons. Saving takes the screen without its tool bars
// (and without the cursor), the logo moved aside, as "Pintura_<day>-<month>-<year>-<hms>.png"
// (with _2, _3 ... when that name is taken) into the storage folder the gallery lists, and plays
// the camera sound once the file is written; a failed write is told in the message box.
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

    static constexpr const char* prefixo = "Pintura_";

    // "Pintura_5-3-2019-9730": the numbers without leading zeros, as the selfies' names are.
    static std::string NomePintura(const WallTime& quando);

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
