/*
 * Records a frame's drawing calls and finds where two recorded frames differ. Commands sit in one
 * vector, while the triangles of all commands share one vertex and one index vector that each
 * command refers to by range. The comparison trims equal calls from both ends of the two lists,
 * then adds the bounds of what remains to a dirty region.
 */
#include "engine/render/DrawList.h"

#include "engine/render/DirtyRegion.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace lumora {

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    held_.clear();
}

void DrawList::hold(const Texture* texture) {
    // Only the last held picture is checked, so a run of calls with one texture holds it once. The
    // texture must already be owned by a shared_ptr, or shared_from_this throws.
    if (texture != nullptr && (held_.empty() || held_.back().get() != texture)) {
        held_.push_back(texture->shared_from_this());
    }
}

void DrawList::add(const DrawCommand& command) {
    hold(command.texture);
    commands_.push_back(command);
}

void DrawList::addTriangles(DrawCommand command, std::span<const Vertex> vertices,
                            std::span<const int> indices) {
    // The ranges must be taken before the inserts: with 4 vertices stored, a new triangle gets
    // firstVertex 4 and vertexCount 3. Indices are stored as given, so equal triangles compare
    // equal wherever they lie.
    command.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    command.vertexCount = static_cast<std::uint32_t>(vertices.size());
    command.firstIndex = static_cast<std::uint32_t>(indices_.size());
    command.indexCount = static_cast<std::uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    add(command);
}

std::span<const Vertex> DrawList::vertices(const DrawCommand& command) const {
    // The span points into the shared vector, so a later addTriangles or clear may invalidate it.
    return std::span<const Vertex>(vertices_).subspan(command.firstVertex, command.vertexCount);
}

std::span<const int> DrawList::indices(const DrawCommand& command) const {
    return std::span<const int>(indices_).subspan(command.firstIndex, command.indexCount);
}

bool DrawList::same(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const {
    // The stamp stands in for the texture pointer, which may dangle once the older list has
    // released its pictures.
    if (mine.kind != theirs.kind || mine.stamp != theirs.stamp || mine.clip != theirs.clip ||
        mine.bounds != theirs.bounds || mine.covers != theirs.covers) {
        return false;
    }
    switch (mine.kind) {
    case DrawKind::Picture:
        return mine.source == theirs.source && mine.destination == theirs.destination &&
               mine.color == theirs.color;
    case DrawKind::Fill:
        return mine.destination == theirs.destination && mine.color == theirs.color;
    case DrawKind::Triangles:
        return std::ranges::equal(vertices(mine), other.vertices(theirs)) &&
               std::ranges::equal(indices(mine), other.indices(theirs));
    }
    return false;
}

void DrawList::addChangesSince(const DrawList& before, DirtyRegion& region) const {
    const auto& now = commands_;
    const auto& then = before.commands_;
    std::size_t head = 0;
    while (head < now.size() && head < then.size() && same(now[head], before, then[head])) {
        ++head;
    }
    std::size_t tail = 0;
    // Stopping at head keeps a call from being matched twice. For A N B after A B, head and tail
    // are both 1 and only N is left.
    while (tail < now.size() - head && tail < then.size() - head &&
           same(now[now.size() - 1 - tail], before, then[then.size() - 1 - tail])) {
        ++tail;
    }
    const std::size_t nowEnd = now.size() - tail;
    const std::size_t thenEnd = then.size() - tail;
    // With as many calls on both sides, a pixel outside every changed pair sees the same calls
    // in the same order; otherwise everything in between may have moved up or down the order.
    const bool paired = nowEnd - head == thenEnd - head;
    for (std::size_t i = head; i < std::max(nowEnd, thenEnd); ++i) {
        // Paired lists have equal lengths, so i is in range for both here.
        if (paired && same(now[i], before, then[i])) {
            continue;
        }
        if (i < nowEnd) {
            region.add(now[i].bounds);
        }
        if (i < thenEnd) {
            region.add(then[i].bounds);
        }
    }
}

} // namespace lumora
