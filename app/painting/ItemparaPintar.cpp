/*
 * Changes the picture being painted: finds the painting area by name, has GameManager discard the
 * drawing and its history, then hands over the button's texture.
 */
#include "app/painting/ItemparaPintar.h"

#include "app/painting/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace lumora::app {

void ItemparaPintar::Clicou() {
    SceneObject* area = scene()->find("ImgPintar");
    auto* pintura = area != nullptr ? area->getComponent<RawImage>() : nullptr;
    if (pintura == nullptr) {
        Log::error("ItemparaPintar: the scene has no raw image ImgPintar");
        // Leaves before CleanScreen, so the drawing is kept.
        return;
    }
    img = pintura->handleAs<RawImage>();
    // Cleared first, so the new picture shows on an empty painting area.
    if (auto* gm = scene()->findComponent<GameManager>()) {
        gm->CleanScreen();
    }
    const auto* propria = object().getComponentInChildren<RawImage>(true);
    // A button without a picture empties the area.
    pintura->texture = propria != nullptr ? propria->texture : nullptr;
}

} // namespace lumora::app
