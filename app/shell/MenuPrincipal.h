#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/RawImage.h"

#include <array>
#include <string>

namespace lumora::app {

// The main menu: opens the other screens through its loading panel, holds the options box
// with the sound and captions switches, log-off and quit. Its own object plays the theme.
class MenuPrincipal : public Component {
public:
    Handle<RawImage> Background;
    Handle<RawImage> ImgLogo;
    // The loading panel with its Loading.
    Handle<SceneObject> Load;
    Handle<SceneObject> BtnAlbum;
    Handle<SceneObject> BtnPixel;
    // Element 0 shows while the sound is on, element 1 while it is off.
    std::array<Handle<SceneObject>, 2> BtnSom;
    Handle<SceneObject> BoxMenu;
    Handle<SceneObject> BtnSelfie;
    Handle<SceneObject> BtnFechar;
    // The captions switch, like BtnSom: element 0 shows while captions are on, element 1 while off.
    std::array<Handle<SceneObject>, 2> BtnLegendas;

    void onStart() override;

    void Clique(std::string strCena);
    void CliqueMenu();
    void CliqueSom();
    void CliqueLegendas();
    void CliqueLogoff();
    void FecharProjeto();

    static void describe(TypeTable<MenuPrincipal>& t) {
        t.field("Background", &MenuPrincipal::Background)
            .field("ImgLogo", &MenuPrincipal::ImgLogo)
            .field("Load", &MenuPrincipal::Load)
            .field("BtnAlbum", &MenuPrincipal::BtnAlbum)
            .field("BtnPixel", &MenuPrincipal::BtnPixel)
            .field("BtnSom", &MenuPrincipal::BtnSom)
            .field("BoxMenu", &MenuPrincipal::BoxMenu)
            .field("BtnSelfie", &MenuPrincipal::BtnSelfie)
            .field("BtnFechar", &MenuPrincipal::BtnFechar)
            .field("BtnLegendas", &MenuPrincipal::BtnLegendas)
            .call("Clique", &MenuPrincipal::Clique)
            .call("CliqueMenu", &MenuPrincipal::CliqueMenu)
            .call("CliqueSom", &MenuPrincipal::CliqueSom)
            .call("CliqueLegendas", &MenuPrincipal::CliqueLegendas)
            .call("CliqueLogoff", &MenuPrincipal::CliqueLogoff)
            .call("FecharProjeto", &MenuPrincipal::FecharProjeto);
    }

private:
    void mostraSom(bool ligado);
    void mostraLegendas(bool ligadas);
};

} // namespace lumora::app
