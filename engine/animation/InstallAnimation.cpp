/*
 * Connects animation to the engine: component types go into the registry, while an activity
 * service and two file loaders go into the engine.
 */
#include "engine/animation/InstallAnimation.h"

#include "engine/animation/AnimationActivity.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SimpleAnimation.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TreeBuilder.h"

#include <memory>

namespace lumora {

void registerAnimationTypes(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
    registry.add<SimpleAnimation>("SimpleAnimation");
}

void installAnimation(Engine& engine) {
    // The service doubles as the mark of an earlier install, so the loaders are not registered
    // again.
    if (engine.findService<AnimationActivity>() != nullptr) {
        return;
    }
    engine.provide(std::make_shared<AnimationActivity>());
    Resources& resources = engine.resources();
    resources.registerLoader<AnimationClip>(
        {".anim.json"}, [](const std::filesystem::path& file, const std::string& path) {
            // "props/door" gives "door". Without a slash, npos + 1 wraps to 0 and the whole path
            // is the name.
            const std::string name = path.substr(path.find_last_of('/') + 1);
            return std::make_shared<AnimationClip>(
                AnimationClip::fromJson(TreeBuilder::readJson(file.string()), file.string(), name));
        });
    resources.registerLoader<AnimationStateMachine>(
        {".states.json"}, [&resources](const std::filesystem::path& file, const std::string& /*path*/) {
            // Clips are loaded while this loader is still running, so Resources::load must allow
            // nested calls. The reference to resources is captured too, and must stay valid as
            // long as the loader.
            return std::make_shared<AnimationStateMachine>(AnimationStateMachine::fromJson(
                TreeBuilder::readJson(file.string()), file.string(),
                [&resources](const std::string& clip) { return resources.load<AnimationClip>(clip); }));
        });
}

} // namespace lumora
