#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace lumora {

// A texture drawn over the rectangle as is: live camera images, pictures made at run time.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;

    void setNativeSize();
    GraphicKind kind() const override { return GraphicKind::RawImage; }

    static void describe(TypeTable<RawImage>& t) {
        describeGraphic(t);
        t.field("texture", &RawImage::texture).call("setNativeSize", &RawImage::setNativeSize);
    }
};

} // namespace lumora
