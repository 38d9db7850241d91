#include "engine/render/PolylineRenderer.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace lumora {
namespace {
// Screen points closer than this are one point: a direction between them would be noise.
constexpr float samePointPixels = 1e-3F;
// Turns whose miter would stretch past 1 / this of the half width get a round join instead
// (about 90 degrees), so sharp scribbles never grow spikes.
constexpr float miterLimitCos = 0.7F;
// Length of one arc step of round joins and ends, in pixels.
constexpr float arcStepPixels = 3;

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Color mix(const Color& a, const Color& b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

Vec2 leftNormal(Vec2 d) {
    return {-d.y, d.x};
}

Vec2 unit(Vec2 v) {
    return v / v.length();
}

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
} // namespace

void PolylineRenderer::checkIndex(int index, const char* operation) const {
    if (index < 0 || index >= positionCount()) {
        throw std::out_of_range(std::string("PolylineRenderer::") + operation + ": index " +
                                std::to_string(index) + " is outside the " + std::to_string(positionCount()) +
                                " points of " + object().path());
    }
}

void PolylineRenderer::setPositionCount(int count) {
    if (count < 0) {
        throw std::invalid_argument("PolylineRenderer::setPositionCount: " + std::to_string(count) +
                                    " points on " + object().path());
    }
    const Vec3 fill = positions_.empty() ? Vec3{} : positions_.back();
    positions_.resize(static_cast<std::size_t>(count), fill);
}

void PolylineRenderer::setPosition(int index, Vec3 point) {
    checkIndex(index, "setPosition");
    positions_[static_cast<std::size_t>(index)] = point;
}

Vec3 PolylineRenderer::positionAt(int index) const {
    checkIndex(index, "positionAt");
    return positions_[static_cast<std::size_t>(index)];
}

void PolylineRenderer::setPositions(std::span<const Vec3> points) {
    positions_.assign(points.begin(), points.end());
}

void PolylineRenderer::draw(Renderer& renderer, const Camera& camera) {
    if (!(startColor.a > 0 || endColor.a > 0) || !project(camera)) {
        return;
    }
    buildBand();
    renderer.drawGeometry(texture.get(), vertices_, indices_);
}

// Screen samples with their length along the stroke (u, 0..1), width and colour.
bool PolylineRenderer::project(const Camera& camera) {
    samples_.clear();
    if (positions_.size() < 2) {
        return false;
    }
    // Widths are world units across the view: measured along the camera's right at each point.
    const Vec3 right = camera.object().rotation().rotate({1, 0, 0});
    float length = 0;
    Vec3 previous;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const Vec3 world = localSpace ? object().transformPoint(positions_[i]) : positions_[i];
        length += i == 0 ? 0 : (world - previous).length();
        previous = world;
        const Vec3 screen = camera.worldToScreen(world);
        if (screen.z < camera.nearClip || screen.z > camera.farClip) {
            samples_.clear();
            return false;
        }
        if (!samples_.empty() && (screen.xy() - samples_.back().at).length() < samePointPixels) {
            continue;
        }
        // Holds the pixels per world unit here until the widths are known.
        const float pixelsPerUnit = (camera.worldToScreen(world + right).xy() - screen.xy()).length();
        samples_.push_back({screen.xy(), pixelsPerUnit, Color::white(), length});
    }
    for (Sample& s : samples_) {
        s.u = length > 0 ? s.u / length : 0;
        s.halfWidth *= 0.5F * std::max(0.0F, mix(startWidth, endWidth, s.u));
        s.color = mix(startColor, endColor, s.u);
    }
    return true;
}

void PolylineRenderer::buildBand() {
    vertices_.clear();
    indices_.clear();
    const std::size_t n = samples_.size();
    if (n == 1) {
        // Every point on one spot: the round ends meet in a dot.
        const Sample& s = samples_.front();
        addFan(s, {s.halfWidth, 0}, 2 * std::numbers::pi_v<float>);
        return;
    }
    const auto direction = [&](std::size_t segment) {
        return unit(samples_[segment + 1].at - samples_[segment].at);
    };
    Vec2 dIn = direction(0);
    const Sample& first = samples_.front();
    addFan(first, leftNormal(dIn) * first.halfWidth, std::numbers::pi_v<float>);
    int left = addVertex(first.at + leftNormal(dIn) * first.halfWidth, first, 1);
    int right = addVertex(first.at - leftNormal(dIn) * first.halfWidth, first, 0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Sample& s = samples_[i];
        const Vec2 dOut = direction(i);
        const Vec2 nIn = leftNormal(dIn);
        const Vec2 nOut = leftNormal(dOut);
        const Vec2 sum = nIn + nOut;
        const float sumLength = sum.length();
        const Vec2 miter = sumLength > 0 ? sum / sumLength : Vec2{};
        const float cosHalf = dot(miter, nIn);
        if (cosHalf >= miterLimitCos) {
            const Vec2 offset = miter * (s.halfWidth / cosHalf);
            const int l = addVertex(s.at + offset, s, 1);
            const int r = addVertex(s.at - offset, s, 0);
            addQuad(left, right, r, l);
            left = l;
            right = r;
        } else {
            const int l = addVertex(s.at + nIn * s.halfWidth, s, 1);
            const int r = addVertex(s.at - nIn * s.halfWidth, s, 0);
            addQuad(left, right, r, l);
            // The outer side of the turn gets an arc from the incoming edge to the outgoing one.
            const float turn = std::atan2(cross(dIn, dOut), dot(dIn, dOut));
            addFan(s, nIn * (turn > 0 ? -s.halfWidth : s.halfWidth), turn);
            left = addVertex(s.at + nOut * s.halfWidth, s, 1);
            right = addVertex(s.at - nOut * s.halfWidth, s, 0);
        }
        dIn = dOut;
    }
    const Sample& last = samples_.back();
    const Vec2 nLast = leftNormal(dIn);
    const int l = addVertex(last.at + nLast * last.halfWidth, last, 1);
    const int r = addVertex(last.at - nLast * last.halfWidth, last, 0);
    addQuad(left, right, r, l);
    addFan(last, nLast * -last.halfWidth, std::numbers::pi_v<float>);
}

// Triangles from the sample's point to an arc that starts at `from` (an offset) and turns by
// `sweep` radians, counter-clockwise when positive.
void PolylineRenderer::addFan(const Sample& centre, Vec2 from, float sweep) {
    const float arc = std::abs(sweep) * centre.halfWidth;
    const int steps = std::clamp(static_cast<int>(std::ceil(arc / arcStepPixels)), 2, 32);
    const float step = sweep / static_cast<float>(steps);
    const float c = std::cos(step);
    const float s = std::sin(step);
    const int middle = addVertex(centre.at, centre, 0.5F);
    int previous = addVertex(centre.at + from, centre, 0.5F);
    Vec2 offset = from;
    for (int k = 0; k < steps; ++k) {
        offset = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
        const int next = addVertex(centre.at + offset, centre, 0.5F);
        indices_.insert(indices_.end(), {middle, previous, next});
        previous = next;
    }
}

int PolylineRenderer::addVertex(Vec2 at, const Sample& sample, float v) {
    vertices_.push_back({at, sample.color, {sample.u, v}});
    return static_cast<int>(vertices_.size()) - 1;
}

void PolylineRenderer::addQuad(int a, int b, int c, int d) {
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

} // namespace lumora
