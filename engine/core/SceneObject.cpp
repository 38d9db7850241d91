/*
 * Implements a node of the scene tree: ownership of children and components, activation hooks,
 * placement and removal. A change of parent, flag or scene ends in propagateActivation(), which
 * compares the activity before and after and runs hooks only in a live scene. Since hooks can
 * change the tree, activation works on snapshots of handles and checks the state again after each
 * step. World placement is not cached but computed through the chain of parents, with a UiRect,
 * where present, supplying x and y. Destruction is queued with the engine in a live scene and
 * immediate elsewhere.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace lumora {
namespace {
// An axis divided by zero gives 0 rather than infinity: (6, 4, 1) by (2, 0, 1) is (3, 0, 1).
Vec3 divideSafe(Vec3 v, Vec3 by) {
    auto div = [](float a, float b) { return b == 0 ? 0.0F : a / b; };
    return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}

// Visits through handles taken beforehand, since a hook may add, move or delete children while the
// loop runs. A deleted child is skipped, and one added meanwhile is not visited here.
template <typename Visit>
void forEachLiveChild(const std::vector<std::unique_ptr<SceneObject>>& children, Visit visit) {
    std::vector<Handle<SceneObject>> snapshot;
    snapshot.reserve(children.size());
    for (const auto& c : children) {
        snapshot.push_back(c->handle());
    }
    for (auto& h : snapshot) {
        if (SceneObject* c = h.get()) {
            visit(*c);
        }
    }
}
} // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, so that nothing below outlives the token of an ancestor.
    children_.clear();
    components_.clear();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

// The old state is read before the flag changes. Under an inactive parent it is false both before
// and after, so only the flag changes and no hook runs.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    propagateActivation(was);
}

// `wasActive` is the object's activity in the hierarchy before the caller's change. Switching on
// runs this object's components before its children; switching off runs the children first.
// Children switched off themselves are passed over, as their activity does not change.
void SceneObject::propagateActivation(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || scene_ == nullptr || !scene_->isLive()) {
        return;
    }
    if (now) {
        activateComponents();
        if (!activeInHierarchy()) {
            return; // a hook switched it off again
        }
        forEachLiveChild(children_, [](SceneObject& c) {
            if (c.activeSelf_) {
                c.propagateActivation(false);
            }
        });
    } else {
        forEachLiveChild(children_, [](SceneObject& c) {
            if (c.activeSelf_) {
                c.propagateActivation(true);
            }
        });
        deactivateComponents();
    }
}

// Wakes each component once in its life, then enables it if it is enabled and not yet running.
// Components added by a hook are not in the snapshot; addComponent() handles them itself.
void SceneObject::activateComponents() {
    std::vector<Handle<Component>> snapshot;
    for (const auto& c : components_) {
        snapshot.push_back(c->handle());
    }
    for (auto& h : snapshot) {
        Component* c = h.get();
        // An earlier component's hook may have deleted this one, queued it for destruction or
        // switched the object off.
        if (c == nullptr || c->destroyQueued_ || !activeInHierarchy()) {
            continue;
        }
        if (!c->awakened_) {
            c->awakened_ = true;
            c->onAwake();
        }
        // onAwake() may have disabled the component or the object. running_ is set before
        // onEnabled(), so an activation nested inside that hook does not enable the component
        // twice.
        if (c->enabled_ && !c->running_ && activeInHierarchy()) {
            c->running_ = true;
            scene_->engine()->componentRunning(*c);
            c->onEnabled();
        }
    }
}

void SceneObject::deactivateComponents() {
    Engine* engine = scene_ != nullptr ? scene_->engine() : nullptr;
    for (const auto& c : components_) {
        // Routines stop even for a component that is not running, and before its onDisabled().
        if (engine != nullptr) {
            engine->routines().stopOwner(c.get());
        }
        if (c->running_) {
            c->running_ = false;
            if (engine != nullptr) {
                engine->componentStopped(*c);
            }
            c->onDisabled();
        }
    }
}

// Sets the pointer for the whole subtree and runs no hooks; callers follow it with
// propagateActivation().
void SceneObject::attachTo(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) {
        c->attachTo(scene);
    }
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

std::vector<SceneObject*> SceneObject::descendants(bool includeInactive) const {
    std::vector<SceneObject*> out;
    appendDescendants(out, includeInactive);
    return out;
}

// A parent comes before its children, and an inactive child is left out with its whole branch.
// Whether this object itself is active is not considered.
void SceneObject::appendDescendants(std::vector<SceneObject*>& out, bool includeInactive) const {
    for (const auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) {
            continue;
        }
        out.push_back(c.get());
        c->appendDescendants(out, includeInactive);
    }
}

// The list is complete before the first visit, so visit may move objects, but it must not delete
// one still to come.
void SceneObject::forEachDescendant(const std::function<void(SceneObject&)>& visit, bool includeInactive) {
    for (SceneObject* o : descendants(includeInactive)) {
        visit(*o);
    }
}

// Hands the owning pointer to the caller; dropping it deletes the object. scene_ is left as it
// was, and no hooks run.
std::unique_ptr<SceneObject> SceneObject::detachFromParent() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
        if (it == siblings.end()) {
            throw std::logic_error("scene object missing from its parent: " + name_);
        }
        auto self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_ != nullptr) {
        return scene_->takeRoot(*this);
    }
    throw std::logic_error("scene object has no owner: " + name_);
}

// Moves the object to the end of the new parent's children, or of the scene's roots for nullptr.
// Hooks run only if the move changes whether the object is active in the hierarchy.
void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_ && newParent != nullptr) {
        setAsLastSibling();
        return;
    }
    // Without this check the object would end up owned by its own subtree.
    if (newParent != nullptr && (newParent == this || newParent->isDescendantOf(*this))) {
        throw std::invalid_argument("cannot move " + name_ + " under itself");
    }
    // These depend on the old parent chain, so they must be read before detaching.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy();
    Scene* targetScene = newParent != nullptr ? newParent->scene_ : scene_;

    // `self` keeps the object alive while neither the old nor the new parent owns it.
    auto self = detachFromParent();
    if (newParent != nullptr) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else if (targetScene != nullptr) {
        targetScene->insertRoot(std::move(self));
    }
    attachTo(targetScene);
    if (keepWorld) {
        setRotation(worldRot);
        // The new local scale is the old world scale over the parent's: 2 under a parent of scale
        // 4 becomes 0.5.
        localScale_ = parent_ != nullptr ? divideSafe(worldScale, parent_->lossyScale()) : worldScale;
        setPosition(worldPos);
    }
    propagateActivation(wasActive);
}

// Unlike setParent(), this keeps the child's local placement, so its world placement follows the
// new parent. Activation starts from false because the child was in no hierarchy before.
SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    if (!child || child->parent_ != nullptr) {
        throw std::invalid_argument("addChild: the child of " + name_ + " must be a free-standing object");
    }
    SceneObject& added = *child;
    added.parent_ = this;
    children_.push_back(std::move(child));
    added.attachTo(scene_);
    added.propagateActivation(false);
    return added;
}

std::size_t SceneObject::siblingIndex() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The index counts positions after the object has been taken out. Moving A to 2 in A B C D leaves
// B C D, then gives B C A D. Too large an index means the last place.
void SceneObject::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr && scene_ == nullptr) {
        return;
    }
    auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    const std::size_t from = siblingIndex();
    index = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The cast gives the largest size_t, which setSiblingIndex() limits to the last index.
void SceneObject::setAsLastSibling() { setSiblingIndex(static_cast<std::size_t>(-1)); }
void SceneObject::setAsFirstSibling() { setSiblingIndex(0); }

// Follows the path one name at a time, taking the first child of that name at each level without
// trying later namesakes. An empty path gives the object itself; a missing part gives nullptr.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at); // NOLINT(cppcoreguidelines-pro-type-const-cast): lookup only
}

std::string SceneObject::path() const {
    return parent_ != nullptr ? parent_->path() + "/" + name_ : name_;
}

// An object is not its own descendant, hence the separate test in setParent().
bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

Rect SceneObject::parentRect() const {
    return parent_ != nullptr && parent_->uiRect_ ? parent_->localRect() : Rect{};
}

// With a UiRect, x and y are worked out from the anchors and the parent's rect on each call, so
// they follow the parent's size; only z comes from localPosition_.
Vec3 SceneObject::localPosition() const {
    if (!uiRect_) {
        return localPosition_;
    }
    const Vec2 ref = uiRect_->anchorReference(parentRect());
    return {ref.x + uiRect_->anchoredPosition.x, ref.y + uiRect_->anchoredPosition.y, localPosition_.z};
}

// Inverse of localPosition(): with the anchor reference at (100, 50), setting (130, 40) stores an
// anchored position of (30, -10).
void SceneObject::setLocalPosition(Vec3 position) {
    if (uiRect_) {
        const Vec2 ref = uiRect_->anchorReference(parentRect());
        uiRect_->anchoredPosition = {position.x - ref.x, position.y - ref.y};
    }
    localPosition_ = position;
}

// Scales, rotates, then translates, and repeats in each parent up to the root. Without rotation or
// parent, (1, 0, 0) at scale 2 and position (5, 0, 0) gives (7, 0, 0).
Vec3 SceneObject::transformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition() + localRotation_.rotate(local.scaled(localScale_));
    return parent_ != nullptr ? parent_->transformPoint(inParent) : inParent;
}

// Undoes transformPoint() in reverse, from the root down. An axis scaled to zero cannot be
// recovered and comes back as 0.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(world) : world;
    return divideSafe(localRotation_.inverse().rotate(inParent - localPosition()), localScale_);
}

Vec3 SceneObject::position() const {
    return parent_ != nullptr ? parent_->transformPoint(localPosition()) : localPosition();
}

void SceneObject::setPosition(Vec3 world) {
    setLocalPosition(parent_ != nullptr ? parent_->inverseTransformPoint(world) : world);
}

Quat SceneObject::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

// Solves parent * local = world for the local rotation; normalizing keeps rounding errors from
// building up.
void SceneObject::setRotation(Quat world) {
    localRotation_ = (parent_ != nullptr ? parent_->rotation().inverse() * world : world).normalized();
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so it is exact only
// where those do not mix the axes.
Vec3 SceneObject::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale().scaled(localScale_) : localScale_;
}

UiRect& SceneObject::ensureUiRect() {
    if (!uiRect_) {
        // The position is read before the rect exists and written back through it, so gaining a
        // UiRect does not move the object.
        const Vec3 local = localPosition_;
        uiRect_ = std::make_unique<UiRect>();
        setLocalPosition(local);
    }
    return *uiRect_;
}

Vec2 SceneObject::anchoredPosition() const {
    return uiRect_ ? uiRect_->anchoredPosition : localPosition_.xy();
}

void SceneObject::setAnchoredPosition(Vec2 position) {
    if (uiRect_) {
        uiRect_->anchoredPosition = position;
    } else {
        localPosition_.x = position.x;
        localPosition_.y = position.y;
    }
}

Vec2 SceneObject::rectSize() const {
    if (!uiRect_) {
        return {};
    }
    const Vec2 parentSize = parent_ != nullptr ? parent_->rectSize() : Vec2{};
    return uiRect_->size(parentSize);
}

// Takes the anchors' share of the parent off the wanted size. With a parent 800 wide and anchors
// at 0.25 and 0.75, the share is 400, so a width of 500 stores 100. Creates the UiRect if there is
// none.
void SceneObject::setRectSize(Vec2 size) {
    UiRect& r = ensureUiRect();
    const Vec2 parentSize = parent_ != nullptr ? parent_->rectSize() : Vec2{};
    r.sizeDelta = {size.x - parentSize.x * (r.anchorMax.x - r.anchorMin.x),
                   size.y - parentSize.y * (r.anchorMax.y - r.anchorMin.y)};
}

Rect SceneObject::localRect() const {
    if (!uiRect_) {
        return {};
    }
    const Vec2 parentSize = parent_ != nullptr ? parent_->rectSize() : Vec2{};
    return uiRect_->localRect(parentSize);
}

// Goes round the rect from (x, y), first along the height, so neighbours in the array share an
// edge.
std::array<Vec3, 4> SceneObject::worldCorners() const {
    const Rect r = localRect();
    return {transformPoint({r.x, r.y, 0}), transformPoint({r.x, r.y + r.height, 0}),
            transformPoint({r.x + r.width, r.y + r.height, 0}), transformPoint({r.x + r.width, r.y, 0})};
}

// The component is owned and linked before its hooks run, so they can already use its object. If
// the object is not active in a live scene, the hooks wait for activateComponents().
Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) {
        throw std::invalid_argument("addComponent: no component given for " + name_);
    }
    component->object_ = this;
    Component* added = component.get();
    components_.push_back(std::move(component));
    if (scene_ != nullptr && scene_->isLive() && activeInHierarchy()) {
        added->awakened_ = true;
        added->onAwake();
        if (added->enabled_ && activeInHierarchy() && !added->destroyQueued_) {
            added->running_ = true;
            scene_->engine()->componentRunning(*added);
            added->onEnabled();
        }
    }
    return added;
}

// In a live scene the component stays in place, marked, until the engine handles its queue; the
// mark makes a repeated call do nothing. Elsewhere it is deleted here, and the caller's reference
// is dead on return.
void SceneObject::removeComponent(Component& component) {
    if (component.object_ != this || component.destroyQueued_) {
        return;
    }
    component.destroyQueued_ = true;
    if (scene_ != nullptr && scene_->isLive()) {
        scene_->engine()->queueDestroy(component);
        return;
    }
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

// Marks the whole subtree at once, so searches by name or tag stop returning any of it before it
// is actually removed.
void SceneObject::markDestroyQueued() {
    destroyQueued_ = true;
    for (auto& c : children_) {
        c->markDestroyQueued();
    }
}

void SceneObject::destroy() {
    if (destroyQueued_) {
        return;
    }
    if (scene_ != nullptr && scene_->isLive()) {
        markDestroyQueued();
        scene_->engine()->queueDestroy(*this);
        return;
    }
    // Outside a live scene nothing runs hooks, so the object can go at once.
    if (parent_ != nullptr || scene_ != nullptr) {
        // The returned owner is dropped, which deletes this object, so no member may be touched
        // afterwards. An object with neither parent nor scene is left to whoever holds it.
        detachFromParent();
    }
}

} // namespace lumora
