#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/BoxAlignment.h"
#include "engine/ui/LayoutPadding.h"

#include <vector>

namespace lumora {

// Places the active children of its object. The UI runs arrange() every frame while the
// component is enabled on an active object, before the children are hit-tested or drawn;
// switching it off leaves the children where it last put them.
class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    BoxAlignment childAlignment = BoxAlignment::TopLeft;

    virtual void arrange() = 0;

protected:
    template <typename T>
    static void describeLayout(TypeTable<T>& t) {
        t.field("padding", static_cast<LayoutPadding T::*>(&LayoutGroup::padding))
            .field("childAlignment", static_cast<BoxAlignment T::*>(&LayoutGroup::childAlignment));
    }

    // The object's own rectangle less the padding, in its local space.
    Rect innerRect() const;
    // Active children that have a UI rectangle, in order (reuses one buffer).
    const std::vector<SceneObject*>& activeChildren();
    // Moves a child so that its rectangle's lower-left corner is `lowerLeft` in this object's local space.
    static void placeChild(SceneObject& child, Vec2 lowerLeft);

private:
    std::vector<SceneObject*> children_;
};

} // namespace lumora
