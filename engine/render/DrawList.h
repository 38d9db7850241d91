#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Quad.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lumora {

class DirtyRegion;
class Texture;

enum class DrawKind : std::uint8_t { Picture, Fill, Triangles };

// One drawing call of a frame, with everything that decides its pixels, so two frames' calls
// can be compared without drawing them.
struct DrawCommand {
    DrawKind kind = DrawKind::Fill;
    const Texture* texture = nullptr; // Picture, and Triangles with a picture
    std::uint64_t stamp = 0;          // the texture's contents when recorded
    Rect source;                      // Picture
    Quad destination;                 // Picture, Fill
    Color color;                      // Picture (tint), Fill
    std::uint32_t firstVertex = 0;    // Triangles: ranges in the list's vertices and indices
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    PixelBox clip;   // the clip in force
    PixelBox bounds; // every pixel it may change (inside the clip)
    PixelBox covers; // the pixels it paints opaque whatever lies under them; empty for none
};

// The calls of one frame in drawing order. It holds the pictures they draw until cleared,
// so a picture dropped while the frame is recorded is still there to draw from.
class DrawList {
public:
    void clear();
    void add(const DrawCommand& command);
    // Triangles: keeps their vertices and indices with the command.
    void addTriangles(DrawCommand command, std::span<const Vertex> vertices, std::span<const int> indices);
    // Lets go of the pictures; the commands stay for comparing.
    void releaseTextures() { held_.clear(); }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::span<const Vertex> vertices(const DrawCommand& command) const;
    std::span<const int> indices(const DrawCommand& command) const;

    // Adds to `region` every place where this frame's calls may draw other pixels than
    // `before`'s: the common calls at both ends are kept, and in between each changed call
    // counts where it was and where it is (all of them when calls came or went there).
    void addChangesSince(const DrawList& before, DirtyRegion& region) const;

private:
    bool same(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const;
    void hold(const Texture* texture);

    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::shared_ptr<const Texture>> held_;
};

} // namespace lumora
