#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// The app's private folder for saved pictures. Files are addressed by plain names: a name with a
// separator, "." or "..", or a NUL is refused, so nothing reaches outside the folder. Only regular
// files count (not folders, links or devices). Nothing here throws; failures are logged.
class StorageFolder {
public:
    // Created if missing (a failure is logged; the folder then simply lists nothing).
    explicit StorageFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    enum class Order { Name, NewestFirst };
    // The names of the regular files matching a shell pattern ("*.png", "Selfie_*"), in name order
    // or by last change, the newest first (equal times in name order).
    std::vector<std::string> list(std::string_view pattern, Order order = Order::Name) const;
    // The file's bytes; nothing when the name is refused or there is no such regular file.
    std::optional<std::vector<std::uint8_t>> read(std::string_view name) const;
    // True when the regular file was there and is gone.
    bool remove(std::string_view name) const;
    // Where the named file lives (to write or share it); nothing when the name is refused.
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;

    static bool isPlainName(std::string_view name);

private:
    // The regular file's path; nothing (logged for a refused name) otherwise.
    std::optional<std::filesystem::path> regularFile(std::string_view name, const char* operation) const;

    std::filesystem::path root_;
};

} // namespace lumora
