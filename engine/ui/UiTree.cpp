/*
 * Flattens the scene's canvases into one list of graphics in drawing order, each with its clip
 * rectangle and shadow. build() finds and sorts the canvases, then walks each one depth first,
 * arranging layouts and collecting clips on the way. Drawing reads the list forward and hitTest()
 * reads it backward, so what is drawn last is hit first. The list holds plain pointers into the
 * scene, so it has to be rebuilt after objects change or go.
 */
#include "engine/ui/UiTree.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/WorldBounds.h"

#include <algorithm>
#include <typeinfo>

namespace lumora {
namespace {
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give an empty one, not a negative size: spans 0 to 10 and 20 to
    // 30 give a width of 0.
    return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}
} // namespace

void UiTree::build(Scene& scene, const Screen& screen) {
    canvases_.clear();
    items_.clear();
    clips_.clear();
    clipRoots_.clear();
    for (SceneObject* root : scene.roots()) {
        findCanvases(*root);
    }
    // Canvases behind the world come first whatever their sort order. The sort is stable, so equal
    // ones keep their hierarchy order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->behindWorld != b->behindWorld ? a->behindWorld : a->sortOrder < b->sortOrder;
    });
    behindWorldCount_ = 0;
    for (Canvas* canvas : canvases_) {
        // Must come before the visit, whose layouts and clip bounds depend on the canvas's size.
        canvas->fitToScreen(screen);
        visit(canvas->object(), -1);
        if (canvas->behindWorld) {
            // Since these canvases are sorted first, the last value stored is the length of the
            // list's leading part that lies behind the world.
            behindWorldCount_ = items_.size();
        }
    }
}

void UiTree::findCanvases(SceneObject& object) {
    if (!object.activeSelf() || object.isDestroyQueued()) {
        return;
    }
    if (auto* canvas = object.getComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
        canvases_.push_back(canvas);
        // A canvas nested in this one gets no entry of its own; its graphics are collected when
        // this one is visited. Below a disabled canvas the search goes on.
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        findCanvases(*object.child(i));
    }
}

// A component's role follows from its type alone, found once per type: the tree is built twice
// a frame, and a chain of casts for every component of every object was a good part of it.
UiTree::Role UiTree::roleOf(const Component& component) {
    // Keyed by the type's record, not its name: one type's record is one object in the program
    // (were there two, the role would merely be found twice).
    const auto [entry, isNew] = roles_.try_emplace(&typeid(component), Role::None);
    if (isNew) {
        // The first match wins, so a component has a single role.
        if (dynamic_cast<const Graphic*>(&component) != nullptr) {
            entry->second = Role::Graphic;
        } else if (dynamic_cast<const LayoutGroup*>(&component) != nullptr) {
            entry->second = Role::Layout;
        } else if (dynamic_cast<const ScrollView*>(&component) != nullptr) {
            entry->second = Role::Scroll;
        } else if (dynamic_cast<const Shadow*>(&component) != nullptr) {
            entry->second = Role::Shadow;
        }
    }
    return entry->second;
}

void UiTree::visit(SceneObject& object, int clip) {
    if (!object.activeSelf()) {
        return;
    }
    // One buffer serves the whole recursion. It is emptied into items_ before the children are
    // visited, so their clearing it does no harm. Graphics wait in it because the clip and shadow
    // are known only after the last component.
    ownGraphics_.clear();
    const Shadow* shadow = nullptr;
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        Component* c = component.get();
        switch (roleOf(*c)) {
        case Role::Graphic: ownGraphics_.push_back(static_cast<Graphic*>(c)); break;
        case Role::Layout: static_cast<LayoutGroup*>(c)->arrange(); break;
        // The viewport is recognised when the walk reaches it, so it must be this object or one
        // visited later.
        case Role::Scroll: clipRoots_.push_back(&static_cast<ScrollView*>(c)->viewportObject()); break;
        case Role::Shadow: shadow = static_cast<Shadow*>(c); break;
        case Role::None: break;
        }
    }
    if (std::find(clipRoots_.begin(), clipRoots_.end(), &object) != clipRoots_.end()) {
        const Rect bounds = worldBounds(object);
        // Narrowed by the clip around it, so a nested scroll view never shows outside the outer
        // one. The new index covers this object's own graphics and its children; siblings keep the
        // old one, as clip is passed by value.
        clips_.push_back(clip >= 0 ? intersect(clips_[static_cast<std::size_t>(clip)], bounds) : bounds);
        clip = static_cast<int>(clips_.size()) - 1;
    }
    for (Graphic* g : ownGraphics_) {
        items_.push_back({g, clip, shadow});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        visit(*object.child(i), clip);
    }
}

SceneObject* UiTree::hitTest(Vec2 point) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Graphic& g = *it->graphic;
        if (!g.raycastTarget) {
            continue;
        }
        // A graphic scrolled out of its view cannot be hit there, and the search goes on to what
        // lies beneath.
        if (it->clip >= 0 && !clips_[static_cast<std::size_t>(it->clip)].contains(point)) {
            continue;
        }
        if (g.containsScreenPoint(point)) {
            return &g.object();
        }
    }
    return nullptr;
}

} // namespace lumora
