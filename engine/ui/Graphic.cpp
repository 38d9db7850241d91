/*
 * Works out a graphic's drawn colour and hit area on demand; a cross-fade is only stored as
 * endpoints and times, and each read derives the alpha from game time.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace lumora {

double Graphic::now() const { return engine().time().gameTime; }

void Graphic::crossFadeAlpha(float targetAlpha, double seconds) {
    // Read before the fade fields change, since fadeAlpha() uses them; a fade begun midway through
    // another continues from the alpha on show.
    fadeFrom_ = fadeAlpha();
    fadeTo_ = std::clamp(targetAlpha, 0.0F, 1.0F);
    fadeStart_ = now();
    fadeSeconds_ = std::max(seconds, 0.0);
    engine().keepFramesComing(fadeSeconds_);
}

float Graphic::fadeAlpha() const {
    // Zero seconds jumps to the target and keeps the division below from dividing by zero.
    if (fadeSeconds_ <= 0 || fadeFrom_ == fadeTo_) {
        return fadeTo_;
    }
    const double t = std::clamp((now() - fadeStart_) / fadeSeconds_, 0.0, 1.0);
    return fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<float>(t);
}

Color Graphic::drawColor() const {
    const Color c = color * stateTint_;
    return c.withAlpha(c.a * fadeAlpha());
}

bool Graphic::containsScreenPoint(Vec2 point) const {
    const SceneObject& o = object();
    if (!o.hasUiRect()) {
        return false;
    }
    // Scaled to nothing it covers nothing; inverting a zero scale would map every point onto it.
    const Vec3 scale = o.lossyScale();
    if (scale.x == 0 || scale.y == 0) {
        return false;
    }
    const Vec3 local = o.inverseTransformPoint({point.x, point.y, 0});
    return o.localRect().contains({local.x, local.y});
}

} // namespace lumora
