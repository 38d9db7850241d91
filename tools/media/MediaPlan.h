#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumora::media {

// Every file the builder makes, in the order it makes them; `check` walks the same list, so the
// tree it verifies is exactly the tree `build` writes.
class MediaPlan {
public:
    using Maker = std::function<void(const std::filesystem::path& file)>;

    struct Item {
        std::string file; // relative to the content folder, with extension
        Maker make;
    };

    // Throws when the same file is planned twice (two makers would overwrite each other).
    void add(std::string file, Maker make);
    const std::vector<Item>& items() const { return items_; }

    // Runs every maker; returns the number of files written.
    int build(const std::filesystem::path& contentFolder, bool verbose) const;
    // One line per missing or unreadable file; empty when the tree is complete.
    std::vector<std::string> check(const std::filesystem::path& contentFolder) const;

private:
    std::vector<Item> items_;
};

} // namespace lumora::media
