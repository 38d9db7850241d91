#pragma once

#include "engine/core/Handle.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>

namespace lumora {
class SceneObject;
}

namespace lumora::app {

// One reward of an AR activity: the box, the picture to paint and the pixel figure it shows.
struct InfoRecompensa {
    Handle<SceneObject> BoxRecompensa;
    std::shared_ptr<Texture> ImgPintar;
    std::shared_ptr<Texture> ImgPeca;
    Handle<SceneObject> ObjImgPintar; // a RawImage
    Handle<SceneObject> ObjImgPeca;   // a RawImage

    static void describe(TypeTable<InfoRecompensa>& t) {
        t.field("BoxRecompensa", &InfoRecompensa::BoxRecompensa)
            .field("ImgPintar", &InfoRecompensa::ImgPintar)
            .field("ImgPeca", &InfoRecompensa::ImgPeca)
            .field("ObjImgPintar", &InfoRecompensa::ObjImgPintar)
            .field("ObjImgPeca", &InfoRecompensa::ObjImgPeca);
    }
};

} // namespace lumora::app
