#include "engine/render/MeshRenderer.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cmath>

namespace lumora {
namespace {
// Cells per face edge: enough to keep an affine-mapped picture close to true perspective.
constexpr int gridCells = 4;
// How far from upright or from a parallelogram (in pixels) a face seen head-on may come out of
// the projection's rounding.
constexpr float uprightSlack = 0.01F;
} // namespace

void readValue(MeshShape& out, const nlohmann::json& value, ReadContext& context) {
    std::string name;
    readValue(name, value, context);
    if (name == "Quad") {
        out = MeshShape::Quad;
    } else if (name == "Box") {
        out = MeshShape::Box;
    } else {
        context.fail("expected \"Quad\" or \"Box\", found \"" + name + "\"");
    }
}

void MeshRenderer::draw(Renderer& renderer, const Camera& camera) {
    vertices_.clear();
    indices_.clear();
    if (!(color.a > 0)) {
        return;
    }
    const Vec3 h = size * 0.5F;
    const Vec3 x{h.x, 0, 0};
    const Vec3 y{0, h.y, 0};
    const Vec3 z{0, 0, h.z};
    if (shape == MeshShape::Quad) {
        if (drawHeadOn(renderer, camera, x, y)) {
            return;
        }
        addFace(camera, {}, x, y);
    } else {
        // Outward normal n, up u, right = n x u, so every face reads upright from outside.
        addFace(camera, -z, x, y);
        addFace(camera, z, -x, y);
        addFace(camera, x, z, y);
        addFace(camera, -x, -z, y);
        addFace(camera, y, x, z);
        addFace(camera, -y, x, -z);
    }
    if (!indices_.empty()) {
        renderer.drawGeometry(texture.get(), vertices_, indices_);
    }
}

bool MeshRenderer::drawHeadOn(Renderer& renderer, const Camera& camera, Vec3 halfRight, Vec3 halfUp) const {
    const SceneObject& o = object();
    std::array<Vec2, 4> corners{}; // bottom-left, bottom-right, top-right, top-left of the picture
    const std::array<Vec3, 4> local{-halfRight - halfUp, halfRight - halfUp, halfRight + halfUp,
                                    halfUp - halfRight};
    for (std::size_t i = 0; i < local.size(); ++i) {
        const Vec3 screen = camera.worldToScreen(o.transformPoint(local[i]));
        if (screen.z < camera.nearClip || screen.z > camera.farClip) {
            return false;
        }
        corners[i] = screen.xy();
    }
    const auto near = [](float a, float b) { return std::abs(a - b) <= uprightSlack; };
    const Vec2 right = corners[1] - corners[0];
    const Vec2 up = corners[3] - corners[0];
    const bool parallelogram = near(corners[0].x + corners[2].x, corners[1].x + corners[3].x) &&
                               near(corners[0].y + corners[2].y, corners[1].y + corners[3].y);
    if (!parallelogram || !(right.x * up.y - right.y * up.x > 0)) {
        return false; // tilted away, mirrored or seen from behind: the grid of triangles
    }
    // Seen straight on, perspective keeps the picture's proportions: upright, it is one upright
    // picture; turned in the screen's plane, one picture laid onto the parallelogram.
    const bool upright =
        near(corners[0].y, corners[1].y) && near(corners[0].x, corners[3].x) && right.x > 0 && up.y > 0;
    const Quad quad = upright ? Quad::fromRect({corners[0].x, corners[0].y, right.x, up.y}) : Quad{corners};
    if (texture) {
        renderer.drawTexture(*texture, texture->bounds(), quad, color);
    } else {
        renderer.fillQuad(quad, color);
    }
    return true;
}

void MeshRenderer::addFace(const Camera& camera, Vec3 centre, Vec3 halfRight, Vec3 halfUp) {
    const SceneObject& o = object();
    const Vec3 bottomLeft = o.transformPoint(centre - halfRight - halfUp);
    const Vec3 right = o.transformPoint(centre + halfRight - halfUp) - bottomLeft;
    const Vec3 up = o.transformPoint(centre - halfRight + halfUp) - bottomLeft;
    // The outside is where up x right points (left-handed: x right, y up, z away from the viewer).
    const Vec3 outward = up.cross(right);
    const Vec3 middle = bottomLeft + (right + up) * 0.5F;
    const Vec3 view = camera.orthographic ? camera.object().rotation().rotate({0, 0, 1})
                                          : middle - camera.object().position();
    if (outward.dot(view) >= 0) {
        return;
    }
    const int first = static_cast<int>(vertices_.size());
    depths_.clear();
    constexpr float cells = gridCells;
    for (int row = 0; row <= gridCells; ++row) {
        for (int column = 0; column <= gridCells; ++column) {
            const float s = static_cast<float>(column) / cells;
            const float t = static_cast<float>(row) / cells;
            const Vec3 screen = camera.worldToScreen(bottomLeft + right * s + up * t);
            vertices_.push_back({screen.xy(), color, {s, t}});
            depths_.push_back(screen.z);
        }
    }
    const auto inView = [&](int local) {
        const float depth = depths_[static_cast<std::size_t>(local)];
        return depth >= camera.nearClip && depth <= camera.farClip;
    };
    for (int row = 0; row < gridCells; ++row) {
        for (int column = 0; column < gridCells; ++column) {
            const int a = row * (gridCells + 1) + column;
            const std::array<int, 4> cell{a, a + 1, a + gridCells + 2, a + gridCells + 1};
            if (!(inView(cell[0]) && inView(cell[1]) && inView(cell[2]) && inView(cell[3]))) {
                continue;
            }
            indices_.insert(indices_.end(), {first + cell[0], first + cell[1], first + cell[2],
                                             first + cell[0], first + cell[2], first + cell[3]});
        }
    }
}

} // namespace lumora
