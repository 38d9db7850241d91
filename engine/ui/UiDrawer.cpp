#include "engine/ui/UiDrawer.h"

#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {
// worldCorners() runs lower-left, upper-left, upper-right, lower-right; a Quad runs
// bottom-left, bottom-right, top-right, top-left.
Quad quadOf(const SceneObject& object) {
    const auto c = object.worldCorners();
    return {{{c[0].xy(), c[3].xy(), c[2].xy(), c[1].xy()}}};
}

// The left `fraction` of a quad.
Quad leftPart(const Quad& q, float fraction) {
    return {{{q.corners[0], q.at(fraction, 0), q.at(fraction, 1), q.corners[3]}}};
}

HorizontalAlign horizontalOf(BoxAlignment a) {
    const float x = alignmentFactors(a).x;
    return x < 0.25F ? HorizontalAlign::Left : x > 0.75F ? HorizontalAlign::Right : HorizontalAlign::Center;
}

VerticalAlign verticalOf(BoxAlignment a) {
    const float y = alignmentFactors(a).y;
    return y > 0.75F ? VerticalAlign::Top : y < 0.25F ? VerticalAlign::Bottom : VerticalAlign::Middle;
}
} // namespace

UiDrawer::UiDrawer(Engine& engine, Renderer& renderer, UiDrawOptions options)
    : engine_(engine), renderer_(renderer), options_(std::move(options)) {
    for (const auto& fallback : options_.fallbackFonts) {
        renderer_.text().fonts().addFallback(fallback);
    }
}

void UiDrawer::drawFrame() {
    renderer_.beginFrame(options_.clearColor);
    if (drawWorld) {
        drawWorld();
    }
    drawUi();
    renderer_.endFrame();
}

void UiDrawer::drawUi() {
    tree_.build(engine_.activeScene(), engine_.screen());
    clip_ = -1;
    for (const UiItem& item : tree_.items()) {
        const Graphic& g = *item.graphic;
        if (g.drawColor().a <= 0) {
            continue;
        }
        useClip(item.clip);
        switch (g.kind()) {
        case GraphicKind::Image:
            drawImage(static_cast<const Image&>(g));
            break;
        case GraphicKind::RawImage:
            drawRawImage(static_cast<const RawImage&>(g));
            break;
        case GraphicKind::Text:
            drawText(static_cast<const Text&>(g));
            break;
        }
    }
    useClip(-1);
}

void UiDrawer::useClip(int clip) {
    if (clip == clip_) {
        return;
    }
    if (clip_ >= 0) {
        renderer_.popClip();
    }
    if (clip >= 0) {
        renderer_.pushClip(tree_.clips()[static_cast<std::size_t>(clip)]);
    }
    clip_ = clip;
}

void UiDrawer::drawImage(const Image& image) {
    const float fill = std::clamp(image.fillAmount, 0.0F, 1.0F);
    if (fill <= 0) {
        return;
    }
    Quad quad = quadOf(image.object());
    if (fill < 1) {
        quad = leftPart(quad, fill);
    }
    if (!image.sprite) {
        renderer_.fillQuad(quad, image.drawColor());
        return;
    }
    Rect source = image.sprite->bounds();
    source.width *= fill;
    renderer_.drawTexture(*image.sprite, source, quad, image.drawColor());
}

void UiDrawer::drawRawImage(const RawImage& image) {
    const Quad quad = quadOf(image.object());
    if (image.texture) {
        renderer_.drawTexture(*image.texture, image.texture->bounds(), quad, image.drawColor());
    } else {
        renderer_.fillQuad(quad, image.drawColor());
    }
}

void UiDrawer::drawText(const Text& text) {
    if (text.text.empty()) {
        return;
    }
    const SceneObject& o = text.object();
    const Vec3 scale = o.lossyScale();
    // Glyphs are rasterised at the size they appear on screen, so scaled canvases stay sharp.
    const int pointSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * std::abs(scale.y)));
    if (pointSize <= 0) {
        return;
    }
    style_.font = fontFor(text.font);
    style_.pointSize = pointSize;
    style_.color = text.drawColor();
    style_.wrapWidth = o.rectSize().x * std::abs(scale.x);
    style_.horizontal = horizontalOf(text.alignment);
    style_.vertical = verticalOf(text.alignment);
    renderer_.text().draw(text.text, style_, quadOf(o));
}

const std::filesystem::path& UiDrawer::fontFor(const std::string& name) {
    if (name.empty()) {
        return options_.defaultFont;
    }
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        const std::filesystem::path given(name);
        it = fonts_.emplace(name, given.is_absolute() ? given : options_.fontFolder / given).first;
    }
    return it->second;
}

} // namespace lumora
