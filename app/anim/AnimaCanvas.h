#pragma once

#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// A flip-book in the raw image of its own object: every picture of one resource folder, in
// reading order of their names, each shown for `velocidade` seconds. With n frames a run
// shows frame 0 at once, each next one `velocidade` later, and ends `velocidade` after the
// last, writing "Fim animação." and firing ExecutarNoFim, also after every pass of a loop.
class AnimaCanvas : public Component {
public:
    std::string pastaNoResources;
    bool Loop = false;
    bool IniciaAutomaticamente = false;
    Event ExecutarNoFim;
    // Plays the audio player of this object when playing starts.
    bool tocaSom = false;
    // Set at each enable to the raw image of this object.
    Handle<RawImage> Tocador;
    std::vector<std::shared_ptr<Texture>> sprites;
    // Paused: the frame stays while the run's ticks go on.
    bool pausado = false;
    // Stop asked: the run ends at its next tick.
    bool para = false;
    bool rodando = false;
    float velocidade = 0.05F;
    // A loading indicator, hidden when playing begins.
    Handle<SceneObject> Carrega;

    // Takes the raw image, loads the frames afresh and, with IniciaAutomaticamente, starts.
    void onEnabled() override;
    // Starts a run unless one is going on.
    void Inicia();
    void Pausa(bool sim);
    void Para();

    static void describe(TypeTable<AnimaCanvas>& t) {
        t.field("pastaNoResources", &AnimaCanvas::pastaNoResources)
            .field("Loop", &AnimaCanvas::Loop)
            .field("IniciaAutomaticamente", &AnimaCanvas::IniciaAutomaticamente)
            .field("ExecutarNoFim", &AnimaCanvas::ExecutarNoFim)
            .field("tocaSom", &AnimaCanvas::tocaSom)
            .field("velocidade", &AnimaCanvas::velocidade)
            .field("Carrega", &AnimaCanvas::Carrega)
            .call("onEnabled", &AnimaCanvas::onEnabled)
            .call("Inicia", &AnimaCanvas::Inicia)
            .call("Pausa", &AnimaCanvas::Pausa)
            .call("Para", &AnimaCanvas::Para);
    }

private:
    void loadFrames();
    Routine run();

    bool framesLoaded_ = false;
};

} // namespace lumora::app
