#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <string>

namespace lumora::app {

// A loading panel: each time it is enabled it waits, then loads `Cena` in the background and
// fills the image on BarraLoad with the progress.
class Loading : public Component {
public:
    Handle<SceneObject> BarraLoad;
    // Read only after the wait, so a caller may set it right after activating the panel.
    std::string Cena;

    static constexpr double tempoEspera = 2.0;

    // The bar's fill for a load progress: full from 0.9 on, when only the switch remains.
    static float preenchimento(float progresso);
    // Points the Loading on `painel` at `cena` and activates the panel, which starts the load;
    // without a Loading there, a log line naming `quem` and nothing else.
    static void abre(const Handle<SceneObject>& painel, const std::string& cena, const std::string& quem);

    void onEnabled() override;

    static void describe(TypeTable<Loading>& t) {
        t.field("BarraLoad", &Loading::BarraLoad).field("Cena", &Loading::Cena);
    }

private:
    Routine carregaCena();
    void mostraProgresso(float progresso);
};

} // namespace lumora::app
