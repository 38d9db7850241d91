#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace lumora {

class Canvas;
class Graphic;
class Shadow;

// One graphic in drawing order, with the clip it is drawn and hit-tested in.
struct UiItem {
    Graphic* graphic = nullptr;
    int clip = -1; // index into UiTree::clips(), -1 for none
    const Shadow* shadow = nullptr; // an enabled Shadow on the graphic's object
};

// The UI of a scene as it stands this frame: the canvases fitted to the screen, the enabled
// layout groups applied (parents before children), and the active graphics in drawing order:
// canvases behind the world first, each group by sort order, then parents before children,
// siblings in order. Its buffers are
// reused, so rebuilding an unchanged screen allocates nothing.
class UiTree {
public:
    void build(Scene& scene, const Screen& screen);

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<UiItem>& items() const { return items_; }
    const std::vector<Rect>& clips() const { return clips_; }
    // How many of items() belong to canvases drawn behind the world (they come first).
    std::size_t behindWorldCount() const { return behindWorldCount_; }

    // The object of the topmost raycast-target graphic under the point, or nullptr.
    SceneObject* hitTest(Vec2 point) const;

private:
    enum class Role : std::uint8_t { None, Graphic, Layout, Scroll, Shadow };
    Role roleOf(const Component& component);
    void findCanvases(SceneObject& object);
    void visit(SceneObject& object, int clip);

    std::vector<Canvas*> canvases_;
    std::vector<UiItem> items_;
    std::vector<Rect> clips_;
    std::vector<const SceneObject*> clipRoots_;
    std::vector<Graphic*> ownGraphics_;
    std::size_t behindWorldCount_ = 0;
    std::unordered_map<const std::type_info*, Role> roles_;
};

} // namespace lumora
