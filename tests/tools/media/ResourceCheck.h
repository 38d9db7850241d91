#pragma once

#include "tools/media/ResourceProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lumora::testing {

// The content folder the tests read: LUMORA_CONTENT when set (CTest sets it), else the source tree's.
inline std::filesystem::path contentFolder() {
    const char* fromEnvironment = std::getenv("LUMORA_CONTENT");
    return fromEnvironment != nullptr ? std::filesystem::path(fromEnvironment)
                                      : std::filesystem::path(LUMORA_SOURCE_DIR) / "content";
}

// A resource path as the app writes it ("Audios/SomEncaixe", no extension) names a file under
// content/resources that exists and decodes the way the app loads it (pictures with a size,
// sounds with samples, templates as JSON).
inline ::testing::AssertionResult checkResourceExists(const std::string& resourcePath) {
    const auto file = media::ResourceProbe::locate(contentFolder() / "resources", resourcePath);
    if (!file) return ::testing::AssertionFailure() << "no file for resource '" << resourcePath << "'";
    const std::string problem = media::ResourceProbe::problem(*file);
    if (!problem.empty()) return ::testing::AssertionFailure() << file->string() << " " << problem;
    return ::testing::AssertionSuccess();
}

} // namespace lumora::testing
