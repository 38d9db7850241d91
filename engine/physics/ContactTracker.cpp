/*
 * Turns each step's list of touching collider pairs into begin and end reports between objects.
 * sideOf() gives each object a lasting key, and update() uses the keys to put pairs in one form,
 * sort them and compare them with the previous step's list. report() then calls the components,
 * whose handlers may change the scene, so it looks objects up again through handles.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

namespace lumora {
namespace {
bool keyLess(const ContactPair& a, const ContactPair& b) {
    return a.first.key != b.first.key ? a.first.key < b.first.key : a.second.key < b.second.key;
}
bool sameKey(const ContactPair& a, const ContactPair& b) {
    return a.first.key == b.first.key && a.second.key == b.second.key;
}
} // namespace

ContactSide ContactTracker::sideOf(SceneObject& object, std::uint64_t colliderSerial) {
    // try_emplace leaves a known object's entry alone, so a later collider's serial does not
    // replace the key.
    auto [it, added] = keys_.try_emplace(&object, Known{object.handle(), colliderSerial});
    if (!added && it->second.object.get() != &object) {
        it->second = Known{object.handle(), colliderSerial}; // a new object where a destroyed one was
    }
    return {object.handle(), object.tag(), it->second.key};
}

void ContactTracker::update(std::vector<ContactPair> touching) {
    for (auto& pair : touching) {
        // With the lower key first, (7, 3) and (3, 7) become the same pair.
        if (pair.second.key < pair.first.key) {
            std::swap(pair.first, pair.second);
        }
    }
    std::sort(touching.begin(), touching.end(), keyLess);
    // unique drops only neighbouring repeats, so it relies on the sort above.
    touching.erase(std::unique(touching.begin(), touching.end(), sameKey), touching.end());
    // Forgets destroyed objects. Their ended contacts can still be matched, because the stored
    // pairs carry their own keys.
    std::erase_if(keys_, [](const auto& entry) { return !entry.second.object; });

    // The pointers in ended point into previous and those in begun into touching_, so neither list
    // may change until the reports are done.
    const std::vector<ContactPair> previous = std::exchange(touching_, std::move(touching));
    std::vector<const ContactPair*> ended;
    std::vector<const ContactPair*> begun;
    auto before = previous.cbegin();
    auto now = touching_.cbegin();
    // Walks both sorted lists in step. With (1,2), (3,4) before and (3,4), (5,6) now, (1,2) has
    // ended, (3,4) goes on unreported and (5,6) has begun.
    while (before != previous.cend() || now != touching_.cend()) {
        if (now == touching_.cend() || (before != previous.cend() && keyLess(*before, *now))) {
            ended.push_back(&*before++);
        } else if (before == previous.cend() || keyLess(*now, *before)) {
            begun.push_back(&*now++);
        } else {
            ++before;
            ++now;
        }
    }

    // Handlers may switch colliders off or move objects; that shows at the next step, not this one.
    for (const ContactPair* pair : ended) {
        report(pair->first, pair->second, false);
        report(pair->second, pair->first, false);
    }
    for (const ContactPair* pair : begun) {
        report(pair->first, pair->second, true);
        report(pair->second, pair->first, true);
    }
}

void ContactTracker::report(const ContactSide& to, const ContactSide& other, bool begin) const {
    SceneObject* receiver = to.object.get();
    // Checked for each report, since an earlier handler in the same update may have destroyed or
    // deactivated the receiver.
    if (receiver == nullptr || receiver->isDestroyQueued() || !receiver->activeInHierarchy()) {
        return;
    }
    SceneObject* otherObject = other.object.get();
    // If the other object is gone, the contact carries a null pointer and the tag saved when the
    // pair was last seen.
    const Contact contact{otherObject, otherObject != nullptr ? otherObject->tag() : other.tag, is3D_};
    // Handles rather than pointers, because one handler may destroy a component still waiting its
    // turn. Components added meanwhile are not in the list and get no call.
    std::vector<Handle<Component>> listeners;
    for (Component* c : receiver->getComponents<Component>()) {
        listeners.push_back(c->handle());
    }
    for (const auto& listener : listeners) {
        Component* c = listener.get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        if (begin) {
            c->onContactBegin(contact);
        } else {
            c->onContactEnd(contact);
        }
    }
}

} // namespace lumora
