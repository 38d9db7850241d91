#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora::app {

// A tool button of the painting screen (pencil, eraser, watercolour, paint brush, stamp): how
// the tool draws and how its palette looks. Its object carries an Image (the icon) and may carry
// an Animator whose bool "RunScale" shows the selection, and a ToolContent when the tool is its
// own colour.
class ToolPaint : public Component {
public:
    bool useAsCursor = false;
    bool useAsToolContent = false;
    bool createPaintLines = false;
    bool enableContentsShadow = true;
    // The picture the tool's strokes are drawn with across their width; none: plain colour.
    std::shared_ptr<Texture> drawMaterial;
    Vec2 sliderContentsCellSize{90, 115};
    Vec2 sliderContentsSpacing{0, 10};
    float contentRotation = 135;
    float cursorRotation = 50;
    // The palette entries: templates (inactive scene objects) until the drawing manager replaces
    // them with the copies it puts in the palette.
    std::vector<Handle<SceneObject>> contents;

    // The palette entry chosen last, shared by every tool.
    static inline std::int32_t selectedContentIndex = 2;

    void onAwake() override { selectedContentIndex = 2; }

    static void describe(TypeTable<ToolPaint>& t) {
        t.field("useAsCursor", &ToolPaint::useAsCursor)
            .field("useAsToolContent", &ToolPaint::useAsToolContent)
            .field("createPaintLines", &ToolPaint::createPaintLines)
            .field("enableContentsShadow", &ToolPaint::enableContentsShadow)
            .field("drawMaterial", &ToolPaint::drawMaterial)
            .field("sliderContentsCellSize", &ToolPaint::sliderContentsCellSize)
            .field("sliderContentsSpacing", &ToolPaint::sliderContentsSpacing)
            .field("contentRotation", &ToolPaint::contentRotation)
            .field("cursorRotation", &ToolPaint::cursorRotation)
            .field("contents", &ToolPaint::contents);
    }
};

} // namespace lumora::app
