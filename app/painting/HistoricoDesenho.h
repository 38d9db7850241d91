#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace lumora::app {

// The painting screen's undo and redo: each stroke or stamp, and each clear, is one step. An
// undone stroke is hidden, not destroyed, so redo can show it again; a clear hides what was
// drawn and takes the picture off, and undoing it brings both back. A new step drops the steps
// that could be redone. The oldest steps go beyond maxPassos.
class HistoricoDesenho {
public:
    static constexpr std::size_t maxPassos = 100;

    // A stroke or stamp just drawn, with the drawing order it took.
    void registraTraco(SceneObject& traco, int ordem);
    // Clears the drawing: hides the visible strokes and stamps under `desenho` and puts
    // `transparente` on `fundo`; `ordem` is the drawing order before the clear.
    void limpa(SceneObject& desenho, int ordem, const Handle<RawImage>& fundo, std::shared_ptr<Texture> transparente);

    // Each gives the drawing order to go on from, or nothing when there is no step to take.
    std::optional<int> desfaz();
    std::optional<int> refaz();

    bool podeDesfazer() const { return !feitos_.empty(); }
    bool podeRefazer() const { return !desfeitos_.empty(); }
    std::size_t passos() const { return feitos_.size(); }
    // Forgets every step (the drawing itself is removed by its owner).
    void esquece();

private:
    struct Passo {
        bool limpeza = false;
        std::vector<Handle<SceneObject>> objetos;
        int ordemAntes = 0;
        int ordemDepois = 0;
        Handle<RawImage> fundo;
        std::shared_ptr<Texture> fundoAntes;
        std::shared_ptr<Texture> fundoDepois;
    };

    void registra(Passo passo);
    static void mostra(const Passo& passo, bool feito);

    std::deque<Passo> feitos_;
    std::vector<Passo> desfeitos_;
};

} // namespace lumora::app
