/*
 * Lists, reads and deletes files directly inside one root folder. Names given by callers pass
 * through pathOf, which refuses those that are not plain; read and remove go through regularFile,
 * which also demands a regular file at that moment. No state but the root is kept, so each call
 * looks at the disk again.
 */
#include "engine/device/StorageFolder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fnmatch.h>
#include <fstream>
#include <system_error>

namespace lumora {

StorageFolder::StorageFolder(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code error;
    std::filesystem::create_directories(root_, error);
    if (error) {
        Log::error("storage folder " + root_.string() + " cannot be made: " + error.message());
    }
}

// Only whole names of "." and ".." are refused, so "..a" passes while "a/b" does not.
bool StorageFolder::isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::vector<std::string> StorageFolder::list(std::string_view pattern, Order order) const {
    const std::string glob(pattern);
    struct Entry {
        std::string name;
        std::filesystem::file_time_type changed;
    };
    std::vector<Entry> entries;
    std::error_code error;
    // The error_code forms keep a failing step from throwing; the loop then ends, and the names
    // gathered so far are still returned.
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        const std::string name = it->path().filename().string();
        // symlink_status does not follow links, so a link to a picture is skipped. With FNM_PERIOD
        // a leading dot must be matched explicitly: "*.png" leaves out ".a.png".
        if (it->symlink_status(statusError).type() == std::filesystem::file_type::regular &&
            fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0) {
            // A file gone meanwhile sorts last; the caller finds it missing.
            entries.push_back({name, order == Order::NewestFirst ? it->last_write_time(statusError)
                                                                 : std::filesystem::file_time_type{}});
        }
    }
    if (error) {
        Log::error("storage folder " + root_.string() + " cannot be listed: " + error.message());
    }
    // In name order all entries carry the same default time, so the comparison falls through to
    // the names.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.changed != b.changed ? a.changed > b.changed : a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Entry& entry : entries) {
        names.push_back(std::move(entry.name));
    }
    return names;
}

std::optional<std::filesystem::path> StorageFolder::pathOf(std::string_view name) const {
    if (!isPlainName(name)) {
        return std::nullopt;
    }
    return root_ / std::filesystem::path(std::string(name));
}

std::optional<std::filesystem::path> StorageFolder::regularFile(std::string_view name, const char* operation) const {
    const auto file = pathOf(name);
    if (!file) {
        Log::error(std::string("storage: refused to ") + operation + " \"" + std::string(name) +
                   "\": not a plain file name");
        return std::nullopt;
    }
    std::error_code error;
    // A missing file or a failed status query also gives a type other than regular, and returns
    // nothing without a log line.
    if (std::filesystem::symlink_status(*file, error).type() != std::filesystem::file_type::regular) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::vector<std::uint8_t>> StorageFolder::read(std::string_view name) const {
    const auto file = regularFile(name, "read");
    if (!file) {
        return std::nullopt;
    }
    // Opening at the end makes tellg give the size; a file that cannot be opened counts as -1 and
    // fails below. An empty file has size 0 and yields an empty vector, not nullopt.
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !in.seekg(0) || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Log::error("storage: cannot read " + file->string());
        return std::nullopt;
    }
    return bytes;
}

bool StorageFolder::remove(std::string_view name) const {
    const auto file = regularFile(name, "delete");
    if (!file) {
        return false;
    }
    std::error_code error;
    const bool removed = std::filesystem::remove(*file, error);
    if (error) {
        Log::error("storage: cannot delete " + file->string() + ": " + error.message());
    }
    // A file that vanished after the check gives false without an error, so nothing is logged for
    // it.
    return removed && !error;
}

} // namespace lumora
