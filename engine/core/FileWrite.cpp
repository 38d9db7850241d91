#include "engine/core/FileWrite.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumora {
namespace {

// Pictures saved by the app get numbered names well before this.
constexpr int kMaxNumberedNames = 10000;

// An empty temporary file in `folder` (so the rename stays on one file system), or nothing.
std::optional<std::filesystem::path> makeTemporary(const std::filesystem::path& folder, const std::string& stem) {
    std::string pattern = (folder / ("." + stem + ".partial-XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        Log::error("cannot save into " + folder.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    ::close(fd);
    return std::filesystem::path(pattern);
}

bool flushToDisk(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return flushed;
}

// Writes the temporary file; removes it and logs when anything goes wrong.
std::optional<std::filesystem::path> writeTemporary(const std::filesystem::path& target, const FileWriter& write) {
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    auto temporary = makeTemporary(folder, target.stem().string());
    if (!temporary) {
        return std::nullopt;
    }
    bool written = false;
    try {
        written = write(*temporary);
    } catch (const std::exception& e) {
        Log::error("writing " + target.string() + " failed: " + e.what());
    }
    if (written && !flushToDisk(*temporary)) {
        Log::error("cannot flush " + target.string() + " to disk: " + std::strerror(errno));
        written = false;
    }
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(*temporary, ignored);
        Log::error("not saved: " + target.string());
        return std::nullopt;
    }
    return temporary;
}

// Moves `from` to `to` unless `to` exists; false with errno EEXIST when it does.
bool renameIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // File systems without the no-replace rename: a hard link fails the same way on a taken name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& file, const FileWriter& write) {
    const auto temporary = writeTemporary(file, write);
    if (!temporary) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(*temporary, file, error);
    if (error) {
        Log::error("cannot save " + file.string() + ": " + error.message());
        std::filesystem::remove(*temporary, error);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                                  const std::string& extension, const FileWriter& write) {
    const auto temporary = writeTemporary(folder / (stem + extension), write);
    if (!temporary) {
        return std::nullopt;
    }
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const auto name = folder / (n == 1 ? stem + extension : stem + "_" + std::to_string(n) + extension);
        if (renameIfFree(*temporary, name)) {
            return name;
        }
        if (errno != EEXIST) {
            Log::error("cannot save " + name.string() + ": " + std::strerror(errno));
            break;
        }
    }
    Log::error("not saved: no free name for " + (folder / (stem + extension)).string());
    std::error_code ignored;
    std::filesystem::remove(*temporary, ignored);
    return std::nullopt;
}

} // namespace lumora
