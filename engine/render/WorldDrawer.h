#pragma once

#include "engine/core/Color.h"
#include "engine/core/Engine.h"

#include <vector>

namespace lumora {

class CameraBackground;
class Renderer;
class SceneObject;

// Draws the world of the active scene through its main camera, in this order: camera
// backgrounds (hierarchy order), then meshes far to near, then sprites and polylines in rising
// sortingOrder (equal orders in hierarchy order). Only enabled renderers on objects active in the
// hierarchy are drawn. The draw lists and the renderers' vertex buffers keep their memory from
// frame to frame.
class WorldDrawer {
public:
    WorldDrawer(Engine& engine, Renderer& renderer);

    // Draws into the frame under way (another drawer began it and will end it).
    void draw();
    // A whole frame: clear, the world, end.
    void drawFrame();

    Color clearColor = Color::black();

private:
    enum class Kind { Sprite, Polyline, Mesh };
    struct Item {
        Component* component;
        Kind kind;
        float key; // sorting order, or view depth for meshes
        std::size_t sequence;
    };

    void collect(SceneObject& object);

    Engine& engine_;
    Renderer& renderer_;
    std::vector<CameraBackground*> backgrounds_;
    std::vector<Item> meshes_;
    std::vector<Item> flat_; // sprites and polylines
    bool warnedNoCamera_ = false;
};

} // namespace lumora
