/*
 * Turns the list of graphics a UiTree holds into renderer calls. layOut() rebuilds that list from
 * the active scene, and drawLaidOut() walks it, so the layout must be current before a frame is
 * drawn. holdBack() may put off a new scene's first frames while its pictures are resized. While
 * items are drawn, clip_ mirrors the one clip rectangle this class keeps pushed on the renderer.
 * style_ is scratch shared by the text methods: drawText() fills it, then drawSingleLine() and
 * drawCaret() adjust and read it.
 */
#include "engine/ui/UiDrawer.h"

#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {
// worldCorners() runs lower-left, upper-left, upper-right, lower-right; a Quad runs
// bottom-left, bottom-right, top-right, top-left.
Quad quadOf(const SceneObject& object, Vec2 offset) {
    const auto c = object.worldCorners();
    return {{{c[0].xy() + offset, c[3].xy() + offset, c[2].xy() + offset, c[1].xy() + offset}}};
}

// The left `fraction` of a quad.
Quad leftPart(const Quad& q, float fraction) {
    // The left edge stays and the right edge moves in, so a rotated quad is cut along its own
    // width rather than along the screen.
    return {{{q.corners[0], q.at(fraction, 0), q.at(fraction, 1), q.corners[3]}}};
}

// Smallest upright rectangle around the quad. For a rotated quad it is larger than the quad:
// corners (10,0), (20,10), (10,20), (0,10) give a 20 by 20 box at the origin.
Rect boundsOf(const Quad& q) {
    float x0 = q.corners[0].x;
    float y0 = q.corners[0].y;
    float x1 = x0;
    float y1 = y0;
    for (const Vec2& c : q.corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

HorizontalAlign horizontalOf(BoxAlignment a) {
    const float x = alignmentFactors(a).x;
    return x < 0.25F ? HorizontalAlign::Left : x > 0.75F ? HorizontalAlign::Right : HorizontalAlign::Center;
}

VerticalAlign verticalOf(BoxAlignment a) {
    const float y = alignmentFactors(a).y;
    // The vertical factor grows upward, so a high value means Top here, where a high horizontal
    // one means Right.
    return y > 0.75F ? VerticalAlign::Top : y < 0.25F ? VerticalAlign::Bottom : VerticalAlign::Middle;
}
} // namespace

UiDrawer::UiDrawer(Engine& engine, Renderer& renderer, UiDrawOptions options)
    : engine_(engine), renderer_(renderer), options_(std::move(options)) {
    // Read from options_, because the parameter has already been moved from.
    for (const auto& fallback : options_.fallbackFonts) {
        renderer_.text().fonts().addFallback(fallback);
    }
}

void UiDrawer::layOut() { tree_.build(engine_.activeScene(), engine_.screen()); }

void UiDrawer::drawFrame() {
    layOut();
    drawLaidOut();
}

bool UiDrawer::holdBack() {
    const Scene* scene = &engine_.activeScene();
    const auto now = std::chrono::steady_clock::now();
    // The hold starts only when the active scene's address changes. With preparations in step it
    // ends at once; otherwise a scene first seen at 0 ms may be held at 60 ms if resizes are still
    // under way, but is drawn from 100 ms on regardless.
    if (scene != shown_) {
        shown_ = scene;
        constexpr std::chrono::milliseconds longest{100};
        holdUntil_ = engine_.scenes().preparationsInStep() ? now : now + longest;
    }
    if (now >= holdUntil_) {
        return false;
    }
    for (const UiItem& item : tree_.items()) {
        const Graphic& g = *item.graphic;
        if (g.kind() == GraphicKind::Image) {
            const auto& image = static_cast<const Image&>(g);
            // These are the source and quad drawImage() uses for a full image. A partly filled one
            // is drawn from a cut source onto a cut quad, so a resize of the whole would not match
            // it.
            if (image.sprite && image.fillAmount >= 1) {
                renderer_.prepareResized(*image.sprite, image.sprite->bounds(), quadOf(image.object(), {}));
            }
        } else if (g.kind() == GraphicKind::RawImage) {
            const auto& raw = static_cast<const RawImage&>(g);
            if (raw.texture) {
                renderer_.prepareResized(*raw.texture, raw.texture->bounds(), quadOf(raw.object(), {}));
            }
        }
    }
    // Asks without waiting, unlike the calls that pass true.
    if (renderer_.resizesArriving(false)) {
        return true;
    }
    // Ends the hold early, so later frames of this scene return at the time check above without
    // walking the items again.
    holdUntil_ = now;
    return false;
}

void UiDrawer::drawIfHeldBack() {
    if (heldBack_) {
        renderer_.resizesArriving(true);
        // Moves the deadline to the present so that holdBack(), called again inside drawLaidOut(),
        // lets the same scene through.
        holdUntil_ = std::chrono::steady_clock::now();
        drawLaidOut();
    }
}

void UiDrawer::drawLaidOut() {
    heldBack_ = holdBack();
    if (heldBack_) {
        return;
    }
    // Past the hold, what is still being resized is waited for rather than made twice.
    renderer_.resizesArriving(true);
    renderer_.beginFrame(options_.clearColor);
    // The tree puts items behind the world first, so one index splits the list: with 10 items and
    // 3 behind, this draws 0 to 2 and the later call 3 to 9.
    drawItems(0, tree_.behindWorldCount());
    if (drawWorld) {
        drawWorld();
    }
    drawItems(tree_.behindWorldCount(), tree_.items().size());
    renderer_.endFrame();
}

void UiDrawer::drawItems(std::size_t first, std::size_t last) {
    clip_ = -1;
    for (std::size_t i = first; i < last; ++i) {
        const UiItem& item = tree_.items()[i];
        const Graphic& g = *item.graphic;
        const Color colour = g.drawColor();
        // A fully transparent graphic loses its shadow too, since the shadow is drawn further
        // down.
        if (colour.a <= 0) {
            continue;
        }
        useClip(item.clip);
        if (item.shadow != nullptr) {
            const Vec3 scale = g.object().lossyScale();
            // The distance is scaled with the object, so the shadow keeps its proportion: (2, -2)
            // at scale 1.5 becomes (3, -3). Its alpha is multiplied by the graphic's, so both fade
            // together.
            const Vec2 offset{item.shadow->effectDistance.x * scale.x, item.shadow->effectDistance.y * scale.y};
            const Color shade = item.shadow->effectColor;
            drawGraphic(g, offset, shade.withAlpha(shade.a * colour.a));
        }
        drawGraphic(g, {}, colour);
    }
    // Pops the last clip, so neither drawWorld nor endFrame() runs with one of these still pushed.
    useClip(-1);
}

void UiDrawer::drawGraphic(const Graphic& g, Vec2 offset, Color colour) {
    switch (g.kind()) {
    case GraphicKind::Image:
        drawImage(static_cast<const Image&>(g), offset, colour);
        break;
    case GraphicKind::RawImage:
        drawRawImage(static_cast<const RawImage&>(g), offset, colour);
        break;
    case GraphicKind::Text:
        drawText(static_cast<const Text&>(g), offset, colour);
        break;
    }
}

void UiDrawer::useClip(int clip) {
    // At most one tree clip is pushed at a time. The tree has already intersected each rectangle
    // with the one around it, so clips are swapped rather than nested, and neighbours sharing an
    // index cause no renderer calls.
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

void UiDrawer::drawImage(const Image& image, Vec2 offset, Color colour) {
    const float fill = std::clamp(image.fillAmount, 0.0F, 1.0F);
    if (fill <= 0) {
        return;
    }
    Quad quad = quadOf(image.object(), offset);
    if (fill < 1) {
        quad = leftPart(quad, fill);
    }
    if (!image.sprite) {
        renderer_.fillQuad(quad, colour);
        return;
    }
    Rect source = image.sprite->bounds();
    // The source is cut by the same fraction as the quad, so the picture is cropped, not squeezed:
    // a fill of 0.25 shows the left 50 of 200 source units at their usual scale.
    source.width *= fill;
    renderer_.drawTexture(*image.sprite, source, quad, colour);
}

void UiDrawer::drawRawImage(const RawImage& image, Vec2 offset, Color colour) {
    const Quad quad = quadOf(image.object(), offset);
    if (image.texture) {
        renderer_.drawTexture(*image.texture, image.texture->bounds(), quad, colour);
    } else {
        renderer_.fillQuad(quad, colour);
    }
}

void UiDrawer::drawText(const Text& text, Vec2 offset, Color colour) {
    // An empty text with a caret goes on, so that an empty field still shows where typing will
    // start.
    if (text.text.empty() && text.caret < 0) {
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
    style_.color = colour;
    style_.wrapWidth = o.rectSize().x * std::abs(scale.x);
    style_.horizontal = horizontalOf(text.alignment);
    style_.vertical = verticalOf(text.alignment);
    if (text.singleLine) {
        drawSingleLine(text, quadOf(o, offset), colour);
        return;
    }
    renderer_.text().draw(text.text, style_, quadOf(o, offset));
}

void UiDrawer::drawSingleLine(const Text& text, const Quad& field, Color colour) {
    // Replaces the field's width set by drawText(), so that the text is measured as one unwrapped
    // line.
    style_.wrapWidth = 0;
    auto& writer = renderer_.text();
    const float width = (field.corners[1] - field.corners[0]).length();
    const float height = (field.corners[3] - field.corners[0]).length();
    // Both values are divided by later on. Written as a negation, the test also turns away NaN.
    if (!(width > 0 && height > 0)) {
        return;
    }
    const float textWidth = writer.measure(text.text, style_).x;
    const auto caretByte = static_cast<std::size_t>(std::max(text.caret, 0));
    // The caret is a byte offset, and the width of the text before it gives its place. It must not
    // exceed the text's length, or substr() throws.
    const float caretX = text.caret < 0 ? 0 : writer.measure(std::string_view(text.text).substr(0, caretByte), style_).x;
    // Where the text starts, as a fraction of the field's width: aligned while it fits; when it
    // is wider, as far left as keeps the caret inside, never past the text's own end.
    float left = std::round((width - textWidth) * alignmentFactors(text.alignment).x);
    const float caretWidth = std::max(2.0F, std::round(static_cast<float>(style_.pointSize) / 14.0F));
    if (textWidth + caretWidth > width) {
        // With a field 100 wide, text 150 and caret 2, a caret at the end gives left = -52 and so
        // stands at 98 to 100. A caret at 30 gives 0, which shows the start of the text.
        left = -std::clamp(caretX + caretWidth - width, 0.0F, std::max(0.0F, textWidth + caretWidth - width));
    }
    const Rect bounds = boundsOf(field);
    // This goes on top of the clip that clip_ stands for, without changing clip_. It has to be
    // popped before returning, or the next useClip() would pop the wrong one.
    renderer_.pushClip(bounds);
    if (!text.text.empty()) {
        // The alignment is already contained in `left`; applying it again inside the quad would
        // shift the text twice.
        style_.horizontal = HorizontalAlign::Left;
        const float s0 = left / width;
        const float s1 = (left + std::max(textWidth, 1.0F)) / width;
        renderer_.text().draw(text.text, style_,
                              Quad{{field.at(s0, 0), field.at(s1, 0), field.at(s1, 1), field.at(s0, 1)}});
    }
    if (text.caret >= 0) {
        drawCaret(field, {(left + caretX) / width, caretWidth / width}, height, colour);
    }
    renderer_.popClip();
}

void UiDrawer::drawCaret(const Quad& field, Vec2 across, float fieldHeight, Color colour) {
    // Measured with the style drawText() set up, and limited to the field's height. In a field 30
    // high with a line of 20, Middle gives bottom = 5, so the caret spans 5/30 to 25/30 of the
    // height.
    const float lineHeight = std::min(fieldHeight, renderer_.text().measure("|", style_).y);
    float bottom = 0;
    switch (style_.vertical) {
    case VerticalAlign::Top: bottom = fieldHeight - lineHeight; break;
    case VerticalAlign::Middle: bottom = std::round((fieldHeight - lineHeight) / 2); break;
    case VerticalAlign::Bottom: break;
    }
    const float t0 = bottom / fieldHeight;
    const float t1 = (bottom + lineHeight) / fieldHeight;
    const float s0 = across.x;
    const float s1 = across.x + across.y;
    renderer_.fillQuad(Quad{{field.at(s0, t0), field.at(s1, t0), field.at(s1, t1), field.at(s0, t1)}}, colour);
}

const std::filesystem::path& UiDrawer::fontFor(const std::string& name) {
    if (name.empty()) {
        return options_.defaultFont;
    }
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        const std::filesystem::path given(name);
        // Resolved once per name. References to the map's elements stay valid when later names are
        // added, so returning one is sound.
        it = fonts_.emplace(name, given.is_absolute() ? given : options_.fontFolder / given).first;
    }
    return it->second;
}

} // namespace lumora
