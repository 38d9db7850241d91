#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/RawImage.h"

namespace lumora::app {

// On each picture button: pressing it clears the drawing and puts the button's picture on the
// painting area "ImgPintar".
class ItemparaPintar : public Component {
public:
    Handle<RawImage> img;

    void Clicou();

    static void describe(TypeTable<ItemparaPintar>& t) { t.call("Clicou", &ItemparaPintar::Clicou); }
};

} // namespace lumora::app
