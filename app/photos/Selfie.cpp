/*
 * Shows the front camera behind overlays the child adds, and saves the screen as a picture. The
 * camera is held from the start until paraCamera, and cameraLigada_ guards that span: while it is
 * set, each frame hands the feed's current texture to Imagem. Overlays are instances placed under
 * BoxImgFiltro, and they stay through a capture until restauraBotoes removes them. Without a front
 * camera Imagem stays disabled, but overlays and saving still work.
 */
#include "app/photos/Selfie.h"

#include "app/shell/ImagemSalva.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/camera/CameraFeed.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"

#include <algorithm>

namespace lumora::app {
namespace {

void alterna(const Handle<SceneObject>& objeto) {
    if (SceneObject* o = objeto.get()) {
        o->setActive(!o->activeSelf());
    }
}

// The picture covers its parent with its own proportions, centred; what overhangs is off screen.
void cobreOPai(SceneObject& imagem, const Texture& textura) {
    const SceneObject* pai = imagem.parent();
    // The sizes are divisors below, so an empty texture must stop here.
    if (pai == nullptr || textura.width() <= 0 || textura.height() <= 0) {
        return;
    }
    const Vec2 area = pai->rectSize();
    const auto largura = static_cast<float>(textura.width());
    const auto altura = static_cast<float>(textura.height());
    // The larger ratio fills both directions: a 640 by 480 picture in a 1080 by 1920 parent gives
    // max(1.6875, 4) = 4, so it becomes 2560 by 1920 and overhangs 740 on each side.
    const float escala = std::max(area.x / largura, area.y / altura);
    UiRect& rect = imagem.ensureUiRect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5F, 0.5F};
    rect.anchoredPosition = {0, 0};
    imagem.setRectSize({largura * escala, altura * escala});
}

} // namespace

void Selfie::onStart() {
    auto* camera = engine().findService<CameraFeed>();
    // Without the service the loop runs over an empty list. It does not stop at the first match,
    // so of several front cameras the last one listed is used.
    for (const CameraInfo& info : camera != nullptr ? camera->cameras() : std::vector<CameraInfo>{}) {
        if (info.frontFacing) {
            CameraFrente = info;
            achou = true;
            Log::info(info.name);
        }
    }
    // Until a picture comes, the screen's own background shows instead of a blank area.
    if (RawImage* imagem = Imagem.get()) {
        imagem->setEnabled(false);
    }
    if (!achou) {
        return;
    }
    camera->use(CameraFrente.name);
    camera->hold();
    cameraLigada_ = true;
}

void Selfie::onFrame() { mostraImagemDaCamera(); }

void Selfie::mostraImagemDaCamera() {
    RawImage* imagem = Imagem.get();
    auto* camera = engine().findService<CameraFeed>();
    if (!cameraLigada_ || imagem == nullptr || camera == nullptr) {
        return;
    }
    std::shared_ptr<Texture> quadro = camera->texture();
    if (!quadro) {
        return;
    }
    // The fit is computed only for a new texture object or when the image comes back on, not on
    // each frame. It must precede the assignment below, which would make the comparison always
    // equal and leaves quadro empty.
    if (quadro != imagem->texture || !imagem->enabled()) {
        cobreOPai(imagem->object(), *quadro);
    }
    imagem->texture = std::move(quadro);
    imagem->setEnabled(true);
}

void Selfie::onDisabled() { paraCamera(); }

void Selfie::paraCamera() {
    // Both Volta and onDisabled come here; the flag lets only the first through, so one hold is
    // matched by one release.
    if (!cameraLigada_) {
        return;
    }
    cameraLigada_ = false;
    if (auto* camera = engine().findService<CameraFeed>()) {
        camera->release();
    }
    if (RawImage* imagem = Imagem.get()) {
        imagem->texture = nullptr;
        imagem->setEnabled(false);
    }
}

void Selfie::mostraBotoes(bool visivel) {
    setActive(BTN, visivel);
    setActive(BtnMenu, visivel);
    setActive(BtnVoltar, visivel);
}

void Selfie::TiraFoto() {
    mostraBotoes(false);
    // Only the filter menu is hidden. BoxImgFiltro is left alone, so the chosen overlays are part
    // of the picture.
    setActive(BoxFiltro, false);
    // Taken once this frame is drawn without the buttons; a failed write is only logged.
    ImagemSalva::salvaTela(engine(), "Selfie_");
    if (auto* som = getComponent<AudioPlayer>()) {
        som->playOneShot(engine().resources().load<AudioClip>("Audios/camera_flash"));
    }
    startRoutine(restauraBotoes());
}

Routine Selfie::restauraBotoes() {
    co_await wait(tempoRestaura);
    mostraBotoes(true);
    // Removed only after the wait, since the capture is taken later than the TiraFoto call and
    // still needs the overlays on screen.
    removeFiltros();
}

void Selfie::Volta() {
    setActive(telaLoading, true);
    paraCamera();
    setActive(Buddy, false);
}

void Selfie::CliqueMenuFlitro() { alterna(BoxFiltro); }

void Selfie::Filtro(int id) {
    SceneObject* caixa = BoxImgFiltro.get();
    // Valid ids run from 0 to the list's size less one, and the entry must be set: with five
    // filters, 5 is refused. A refused choice leaves the menu as it was, because the toggle is the
    // last step.
    if (id < 0 || static_cast<std::size_t>(id) >= ListaFiltros.size() || !ListaFiltros[static_cast<std::size_t>(id)]) {
        Log::error("Selfie.Filtro: no filter " + std::to_string(id) + " among " + std::to_string(ListaFiltros.size()));
        return;
    }
    if (caixa == nullptr || !PrefabFiltro) {
        Log::error("Selfie.Filtro: BoxImgFiltro or PrefabFiltro is not set on " + object().path());
        return;
    }
    // Each choice adds one more overlay; the earlier ones stay, so several can be worn at once.
    if (SceneObject* filtro = instantiate(*PrefabFiltro, caixa)) {
        if (auto* imagem = filtro->getComponentInChildren<RawImage>(true)) {
            imagem->texture = ListaFiltros[static_cast<std::size_t>(id)];
            imagem->setNativeSize();
        }
    }
    alterna(BoxFiltro);
}

void Selfie::removeFiltros() {
    if (SceneObject* caixa = BoxImgFiltro.get()) {
        for (SceneObject* filtro : caixa->children()) {
            filtro->setActive(false);
            filtro->destroy();
        }
    }
}

void Selfie::LimparTodosFiltro() {
    removeFiltros();
    // A toggle, not a close: called while the menu is hidden, it would open it.
    alterna(BoxFiltro);
}

} // namespace lumora::app
