#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumora {

// Hands a file to another program of the user's choice (a phone's share sheet).
class FileSharing {
public:
    virtual ~FileSharing() = default;
    // True when the file was handed on; false (and a log line) when it could not be.
    // `mimeType` may be empty.
    virtual bool share(const std::filesystem::path& file, const std::string& mimeType) = 0;
};

// The desktop's opener (xdg-open by default) is started on the file with an argument list, never
// through a shell, and is not waited for; a failure to start it, or its failing exit, is logged.
class DesktopFileSharing final : public FileSharing {
public:
    explicit DesktopFileSharing(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    bool share(const std::filesystem::path& file, const std::string& mimeType) override;

private:
    std::string opener_;
};

// Headless runs and tests: every file shared is recorded, nothing is started.
class RecordingFileSharing final : public FileSharing {
public:
    struct Shared {
        std::filesystem::path file;
        std::string mimeType;
    };
    bool share(const std::filesystem::path& file, const std::string& mimeType) override {
        shared.push_back({file, mimeType});
        return true;
    }

    std::vector<Shared> shared;
};

} // namespace lumora
