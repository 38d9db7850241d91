#pragma once

#include "engine/camera/CameraSource.h"
#include "engine/core/Component.h"
#include "engine/data/Template.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

#include <memory>
#include <vector>

namespace lumora::app {

// The selfie screen: the front camera over the whole screen (the last front-facing camera of the
// device's list), overlays laid over it from the filter menu, and the shutter that saves the
// screen without its buttons as "Selfie_<day>-<month>-<year>-<hms>.png" into the storage folder
// the gallery lists. Without a front camera the screen works the same over its own background.
// The camera runs while the screen is up, however it is left.
class Selfie : public Component {
public:
    static constexpr double tempoRestaura = 2.0;

    // Set by the scene.
    Handle<RawImage> Imagem;
    Handle<SceneObject> telaLoading;
    Handle<SceneObject> BTN;
    Handle<SceneObject> Buddy;
    Handle<SceneObject> BtnMenu;
    Handle<SceneObject> BtnVoltar;
    Handle<SceneObject> BoxFiltro;
    Handle<SceneObject> BoxImgFiltro;
    std::shared_ptr<Template> PrefabFiltro;
    std::vector<std::shared_ptr<Texture>> ListaFiltros;

    // State.
    CameraInfo CameraFrente;
    bool achou = false;

    void onStart() override;
    void onFrame() override;
    void onDisabled() override;

    void TiraFoto();
    void Volta();
    void CliqueMenuFlitro();
    void Filtro(int id);
    void LimparTodosFiltro();

    // The camera in use is running for this screen.
    bool cameraLigada() const { return cameraLigada_; }

    static void describe(TypeTable<Selfie>& t) {
        t.field("Imagem", &Selfie::Imagem)
            .field("telaLoading", &Selfie::telaLoading)
            .field("BTN", &Selfie::BTN)
            .field("Buddy", &Selfie::Buddy)
            .field("BtnMenu", &Selfie::BtnMenu)
            .field("BtnVoltar", &Selfie::BtnVoltar)
            .field("BoxFiltro", &Selfie::BoxFiltro)
            .field("BoxImgFiltro", &Selfie::BoxImgFiltro)
            .field("PrefabFiltro", &Selfie::PrefabFiltro)
            .field("ListaFiltros", &Selfie::ListaFiltros)
            .call("TiraFoto", &Selfie::TiraFoto)
            .call("Volta", &Selfie::Volta)
            .call("CliqueMenuFlitro", &Selfie::CliqueMenuFlitro)
            .call("Filtro", &Selfie::Filtro)
            .call("LimparTodosFiltro", &Selfie::LimparTodosFiltro);
    }

private:
    Routine restauraBotoes();
    void mostraBotoes(bool mostra);
    void removeFiltros();
    void paraCamera();
    void mostraImagemDaCamera();

    bool cameraLigada_ = false;
};

} // namespace lumora::app
