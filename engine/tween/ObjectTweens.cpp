/*
 * Connects scene objects to the TweenRunner. A property name is looked up in a fixed table of
 * getters and setters, and tweenProperty wraps the entry found in callbacks that reach the object
 * through a handle. The resulting TweenSpec goes to the runner service that installTweens
 * provides, so that must have run on the engine first. From then on the stage handler moves the
 * tweens by each frame's game time.
 */
#include "engine/tween/ObjectTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>

namespace lumora {
namespace {
struct PropertyAccess {
    // The number of floats `get` returns and `set` reads. The setters index without checking, so
    // tweenProperty compares the target's size with this first.
    std::size_t size;
    std::function<std::vector<float>(SceneObject&)> get;
    std::function<void(SceneObject&, const float*)> set;
};

const PropertyAccess* findProperty(const std::string& name) {
    // Built on the first call and not altered afterwards, so pointers to its entries stay valid
    // for the callbacks that capture them.
    static const std::map<std::string, PropertyAccess> properties{
        {"localScale",
         {3, [](SceneObject& o) { auto s = o.localScale(); return std::vector<float>{s.x, s.y, s.z}; },
          [](SceneObject& o, const float* v) { o.setLocalScale({v[0], v[1], v[2]}); }}},
        {"anchoredPosition",
         {2, [](SceneObject& o) { auto p = o.anchoredPosition(); return std::vector<float>{p.x, p.y}; },
          [](SceneObject& o, const float* v) { o.setAnchoredPosition({v[0], v[1]}); }}},
        {"localPosition",
         {3, [](SceneObject& o) { auto p = o.localPosition(); return std::vector<float>{p.x, p.y, p.z}; },
          [](SceneObject& o, const float* v) { o.setLocalPosition({v[0], v[1], v[2]}); }}},
        {"rotation",
         {3, [](SceneObject& o) { auto e = o.eulerAngles(); return std::vector<float>{e.x, e.y, e.z}; },
          [](SceneObject& o, const float* v) { o.setEulerAngles({v[0], v[1], v[2]}); }}},
    };
    auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}
} // namespace

void installTweens(Engine& engine) {
    auto runner = std::make_shared<TweenRunner>();
    engine.provide(runner);
    // The handler shares ownership of the runner but holds the engine by reference, so the engine
    // must outlive it.
    engine.addStageHandler(FrameStage::Tweens, [&engine, runner] { runner->advance(engine.time().deltaTime); });
}

TweenId tweenProperty(SceneObject& object, const std::string& property, std::vector<float> target, double seconds,
                      int easeKind, std::function<void()> onComplete) {
    const PropertyAccess* access = findProperty(property);
    if (access == nullptr || target.size() != access->size) {
        Log::error("cannot tween \"" + property + "\" of " + object.path() + " with " +
                   std::to_string(target.size()) + " values");
        return TweenId::none;
    }
    if (!Ease::isKnown(easeKind)) {
        Log::warning("unknown ease kind " + std::to_string(easeKind) + " for " + object.path() + "; easing linearly");
    }
    Handle<SceneObject> handle = object.handle();
    TweenSpec request;
    // If the object is gone, zeros of the right count satisfy the runner's size check. The setter
    // then does nothing, while the tween runs to its end and still calls onComplete unless
    // cancelOwner stops it.
    request.get = [handle, access] {
        SceneObject* o = handle.get();
        return o != nullptr ? access->get(*o) : std::vector<float>(access->size, 0.0F);
    };
    request.set = [handle, access](const float* values) {
        if (SceneObject* o = handle.get()) {
            access->set(*o, values);
        }
    };
    request.target = std::move(target);
    request.duration = seconds;
    request.ease = static_cast<EaseKind>(easeKind);
    // Compared by address only, so cancelOwner must be given this same SceneObject pointer.
    request.owner = &object;
    request.property = property;
    request.onComplete = std::move(onComplete);
    Engine& engine = object.scene() != nullptr && object.scene()->engine() != nullptr ? *object.scene()->engine()
                                                                                     : Engine::current();
    return engine.service<TweenRunner>().start(std::move(request));
}

} // namespace lumora
