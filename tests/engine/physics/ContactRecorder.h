#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace lumora::testing {

// Writes every contact its object receives as "<receiver> begin|end <other>" into a shared log
// ("-" for an other that no longer exists, then its tag), with "3d" added for 3D contacts.
class ContactRecorder : public Component {
public:
    explicit ContactRecorder(std::vector<std::string>& log) : log_(log) {}

    void onContactBegin(const Contact& contact) override { write("begin", contact); }
    void onContactEnd(const Contact& contact) override { write("end", contact); }

private:
    void write(const char* what, const Contact& contact) {
        std::string line = object().name() + " " + what + " " +
                           (contact.other != nullptr ? contact.other->name() : "-/" + contact.otherTag);
        log_.push_back(contact.is3D ? line + " 3d" : line);
    }

    std::vector<std::string>& log_;
};

} // namespace lumora::testing
