#pragma once

#include <string>
#include <vector>

namespace lumora::media {

// Runs helper programs (speech synthesis, sound processing) from an argument vector, never through
// a shell, so words and file names with spaces or quotes reach the program unchanged.
class ChildProcess {
public:
    // Waits for the program; throws with the command line when it cannot start or exits non-zero.
    static void run(const std::vector<std::string>& arguments);
};

} // namespace lumora::media
