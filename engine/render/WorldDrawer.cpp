/*
 * Gathers the enabled renderers of the active scene and draws them in layers. draw() empties its
 * lists, fills them by walking the hierarchy with collect(), draws the backgrounds, and then sorts
 * and draws the meshes and the flat items. drawFrame() wraps this in a frame of its own, while a
 * direct call to draw() needs a frame already begun.
 */
#include "engine/render/WorldDrawer.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PolylineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace lumora {

WorldDrawer::WorldDrawer(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {}

void WorldDrawer::drawFrame() {
    renderer_.beginFrame(clearColor);
    draw();
    renderer_.endFrame();
}

void WorldDrawer::collect(SceneObject& object) {
    // Returning here also skips the children, so an inactive parent hides its whole subtree.
    if (!object.activeSelf() || object.isDestroyQueued()) {
        return;
    }
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->enabled()) {
            continue;
        }
        // Both lists only grow during the walk, so their combined size gives each item a unique
        // number that rises in hierarchy order.
        const std::size_t sequence = meshes_.size() + flat_.size();
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
            flat_.push_back({c, Kind::Sprite, static_cast<float>(sprite->sortingOrder), sequence});
        } else if (auto* line = dynamic_cast<PolylineRenderer*>(c)) {
            flat_.push_back({c, Kind::Polyline, static_cast<float>(line->sortingOrder), sequence});
        } else if (dynamic_cast<MeshRenderer*>(c) != nullptr) {
            meshes_.push_back({c, Kind::Mesh, 0, sequence});
        } else if (auto* background = dynamic_cast<CameraBackground*>(c)) {
            backgrounds_.push_back(background);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collect(*object.child(i));
    }
}

void WorldDrawer::draw() {
    Scene& scene = engine_.activeScene();
    backgrounds_.clear();
    meshes_.clear();
    flat_.clear();
    for (SceneObject* root : scene.roots()) {
        collect(*root);
    }
    // Backgrounds are drawn before the camera lookup and so appear even in a scene without one.
    for (const CameraBackground* background : backgrounds_) {
        background->draw(renderer_);
    }
    if (meshes_.empty() && flat_.empty()) {
        return;
    }
    const Camera* camera = Camera::main(scene);
    if (camera == nullptr) {
        if (!warnedNoCamera_) {
            Log::warning("scene " + scene.name() + " has world renderers but no active camera to draw them");
            warnedNoCamera_ = true;
        }
        return;
    }
    // Finding a camera rearms the warning, so losing it later is reported once more rather than on
    // each frame.
    warnedNoCamera_ = false;
    for (Item& mesh : meshes_) {
        mesh.key = camera->worldToScreen(mesh.component->object().position()).z;
    }
    // Far to near; equal depths in hierarchy order.
    std::sort(meshes_.begin(), meshes_.end(), [](const Item& a, const Item& b) {
        // std::sort does not keep the order of equal items, so the sequence number has to settle
        // ties; otherwise overlapping meshes could swap.
        return a.key != b.key ? a.key > b.key : a.sequence < b.sequence;
    });
    for (const Item& mesh : meshes_) {
        static_cast<MeshRenderer*>(mesh.component)->draw(renderer_, *camera);
    }
    std::sort(flat_.begin(), flat_.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    for (const Item& item : flat_) {
        // The kind recorded by collect() makes these static casts valid without repeating the
        // dynamic ones.
        if (item.kind == Kind::Sprite) {
            static_cast<const SpriteRenderer*>(item.component)->draw(renderer_, *camera);
        } else {
            static_cast<PolylineRenderer*>(item.component)->draw(renderer_, *camera);
        }
    }
}

} // namespace lumora
