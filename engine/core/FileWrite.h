#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumora {

// Writes the file at the path it is given; true when every byte went out.
using FileWriter = std::function<bool(const std::filesystem::path&)>;

// Writes `file` so that it appears whole or not at all: `write` fills a temporary file beside it,
// which is flushed to disk and then renamed into place (replacing an older `file`). On failure the
// temporary file is removed, `file` is as it was, and the reason is logged.
bool writeFileAtomically(const std::filesystem::path& file, const FileWriter& write);

// The same, under the first free name of `folder`/`stem``extension`, then stem_2, stem_3 ...; an
// existing file is never replaced, even by a writer racing this one. The file written, or nothing.
std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                                  const std::string& extension, const FileWriter& write);

} // namespace lumora
