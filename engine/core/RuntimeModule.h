#pragma once

#include <string>

namespace lumora {

// A shared library of the program's own, loaded when first needed rather than with the program:
// found beside the installed program (lib/lumora) or, for the programs of the build, on their
// run path. The address of its entry point `entry`, or nullptr, with one error logged naming
// `what`, when the module or the entry point cannot be found.
void* runtimeModuleEntry(const std::string& fileName, const char* entry, const std::string& what);

// The interface a module's entry point `entry` hands out, or nullptr as above.
template <typename Api>
Api* loadRuntimeModule(const std::string& fileName, const char* entry, const std::string& what) {
    using Entry = Api* (*)();
    auto function = reinterpret_cast<Entry>(runtimeModuleEntry(fileName, entry, what));
    return function != nullptr ? function() : nullptr;
}

} // namespace lumora
