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

// Plays a list of frames in a raw image each time it is enabled: the scene's list, or the
// numbered frames of the lesson on screen. Every TempoAnimacao seconds it shows the frame
// `contador` names and counts on; past the last it goes back to frame 0, so frame 0 is shown
// at two ticks in a row. Without Loop the run ends there, on frame 0, firing TerminouAnimacao.
// `contador` survives disable and enable: a re-enabled sequence goes on where it stopped.
class AnimacoesSprite : public Component {
public:
    Handle<RawImage> Imagem;
    std::vector<std::shared_ptr<Texture>> SequenciaImg;
    int contador = 0;
    float TempoAnimacao = 0;
    // Load the frames of the lesson on screen instead of using the scene's list.
    bool BuscaImagemAutomatica = false;
    int NumImagens = 0;
    bool Loop = false;
    Event TerminouAnimacao;

    void onEnabled() override;

    // The resource path of frame `index` of lesson `lesson` (counted from 1).
    static std::string framePath(int lesson, int index);
    // The folder of a lesson's frames.
    static std::string pastaDeQuadros(int lesson);

    static void describe(TypeTable<AnimacoesSprite>& t) {
        t.field("Imagem", &AnimacoesSprite::Imagem)
            .field("SequenciaImg", &AnimacoesSprite::SequenciaImg)
            .field("TempoAnimacao", &AnimacoesSprite::TempoAnimacao)
            .field("BuscaImagemAutomatica", &AnimacoesSprite::BuscaImagemAutomatica)
            .field("NumImagens", &AnimacoesSprite::NumImagens)
            .field("Loop", &AnimacoesSprite::Loop)
            .field("TerminouAnimacao", &AnimacoesSprite::TerminouAnimacao);
    }

private:
    void loadLessonFrames();
    // An entry left empty by a missing picture, or a frame past the list, shows nothing.
    void show(int index);
    Routine run();
};

} // namespace lumora::app
