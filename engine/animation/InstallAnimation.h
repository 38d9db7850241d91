#pragma once

namespace lumora {

class ComponentRegistry;
class Engine;

// The animation component types under the names scene files use.
void registerAnimationTypes(ComponentRegistry& registry);

// Clips load as AnimationClip resources from "<path>.anim.json", state machines as
// AnimationStateMachine resources from "<path>.states.json" (their states' clips through the
// same cache), and the AnimationActivity service tells the window loop when clips are moving.
// A broken file throws DataError naming it; a second call changes nothing.
void installAnimation(Engine& engine);

} // namespace lumora
