#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumora {

class SceneObject;

// One side of a contact: the object, the tag last seen on it, and its ordering key.
struct ContactSide {
    Handle<SceneObject> object;
    std::string tag;
    std::uint64_t key = 0;
};

struct ContactPair {
    ContactSide first;
    ContactSide second;
};

// Remembers which objects touch and, given the collider pairs touching at a new step, reports
// the contacts that ended and then those that began to every enabled component of both objects.
// A contact is between two objects: it begins when the first of their collider pairs touches and
// ends when the last one stops. Reports are ordered by the objects' keys (the serial of the first
// of their colliders seen touching, so roughly the order the colliders were made). A side whose
// object is gone, inactive or being destroyed gets no report; the other side still does.
class ContactTracker {
public:
    explicit ContactTracker(bool is3D) : is3D_(is3D) {}

    // The side of an object touching at this step through the collider with `colliderSerial`.
    ContactSide sideOf(SceneObject& object, std::uint64_t colliderSerial);
    // `touching`: this step's pairs, in any order and either way round; repeats count once.
    void update(std::vector<ContactPair> touching);
    std::size_t contactCount() const { return touching_.size(); }

private:
    struct Known {
        Handle<SceneObject> object;
        std::uint64_t key;
    };

    void report(const ContactSide& to, const ContactSide& other, bool begin) const;

    bool is3D_;
    std::vector<ContactPair> touching_; // sorted by (first.key, second.key), first < second
    // A key stays with its object for the object's life, so a contact survives one of several
    // colliders going away.
    std::unordered_map<const SceneObject*, Known> keys_;
};

} // namespace lumora
