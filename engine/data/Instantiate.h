#pragma once

#include "engine/core/SceneObject.h"
#include "engine/data/Template.h"

#include <string>

namespace lumora {

// A fresh instance of a template resource as the last child of `parent` (or a root of the
// active scene), keeping the template's local placement. References inside the template
// point inside the new instance. nullptr and a log line when the template is missing or broken;
// a broken template adds nothing to the scene.
SceneObject* instantiate(const std::string& templatePath, SceneObject* parent = nullptr);
SceneObject* instantiate(const Template& templ, SceneObject* parent = nullptr);

// A copy of a live object and everything under it, with the components' data fields; references
// into the copied tree point at the copies, references outside it stay.
SceneObject& cloneObject(const SceneObject& original, SceneObject* parent = nullptr);

} // namespace lumora
