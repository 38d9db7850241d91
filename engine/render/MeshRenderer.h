#pragma once

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace lumora {

class Camera;
class Renderer;

// A quad: size.x by size.y in the object's x-y plane, its picture facing -z (towards a camera
// that looks along +z at it). A box: size.x by size.y by size.z, the picture on each face.
enum class MeshShape { Quad, Box };

// In the data: "Quad" or "Box".
void readValue(MeshShape& out, const nlohmann::json& value, ReadContext& context);

// A textured quad or box in 3D, centred on its object, drawn through the camera with every
// vertex projected. Faces seen from behind are not drawn. Each face is split into a small grid so
// the picture bends little under perspective and a face that reaches behind the camera still
// shows its part in front; a quad seen squarely (upright or turned in the screen's plane) is
// drawn as one picture.
// Meshes are drawn far to near by the depth of their object.
class MeshRenderer : public Component, public ColorTarget {
public:
    MeshShape shape = MeshShape::Quad;
    Vec3 size{1, 1, 1};
    std::shared_ptr<Texture> texture; // none: plain colour
    Color color = Color::white();

    Color currentColor() const override { return color; }
    void setColor(Color c) override { color = c; }

    // Reuses its buffers from frame to frame.
    void draw(Renderer& renderer, const Camera& camera);

    static void describe(TypeTable<MeshRenderer>& t) {
        t.field("shape", &MeshRenderer::shape)
            .field("size", &MeshRenderer::size)
            .field("texture", &MeshRenderer::texture)
            .field("color", &MeshRenderer::color);
    }

private:
    // A quad that faces the camera squarely is one picture on the screen: drawn so,
    // it is exact and far cheaper than triangles. False when it is not seen that way.
    bool drawHeadOn(Renderer& renderer, const Camera& camera, Vec3 halfRight, Vec3 halfUp) const;
    // A face by its centre and its right and up half-edges, in local space, as seen from outside.
    void addFace(const Camera& camera, Vec3 centre, Vec3 halfRight, Vec3 halfUp);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<float> depths_;
};

} // namespace lumora
