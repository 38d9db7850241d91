/*
 * Command line tool that either builds the media files or checks the ones present. main reads the
 * arguments, starts SDL and hands the work to one MediaBuilder made from the content and data
 * directories. Wrong usage exits with 2, a failed build or check with 1, and success with 0.
 */
#include "tools/media/MediaBuilder.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: lumora-media build --content DIR [--data DIR] [--only PATH_PREFIX] [--verbose]\n"
                 "       lumora-media check --content DIR [--data DIR]\n";
    return 2;
}

// Prints the loudness of every sound and the ones out of line; true when none is.
bool levelsInLine(const lumora::media::MediaBuilder& builder) {
    using lumora::media::SoundLevels;
    const auto levels = builder.loudness();
    for (const auto& clip : levels) {
        std::printf("  %7.1f LUFS  %-9s %s\n", clip.lufs, SoundLevels::name(clip.kind), clip.file.c_str());
    }
    const auto outliers = SoundLevels::outliers(levels);
    for (const auto& line : outliers) std::cerr << "  out of line: " << line << "\n";
    // With 40 sounds and 3 outlier lines this prints "37 of 40".
    std::cout << "lumora-media: " << levels.size() - outliers.size() << " of " << levels.size()
              << " sounds at their level\n";
    return outliers.empty();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The empty test comes first, so args[0] is read only when it exists.
    if (args.empty() || (args[0] != "build" && args[0] != "check")) return usage();
    std::string content;
    // The default is fixed at compile time, and --data replaces it.
    std::string data = LUMORA_MEDIA_DATA_DIR;
    std::string only;
    bool verbose = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage text, as an unknown word does.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--content" && hasValue) {
            content = args[++i];
        } else if (args[i] == "--data" && hasValue) {
            data = args[++i];
        } else if (args[i] == "--only" && hasValue) {
            only = args[++i];
        } else if (args[i] == "--verbose") {
            verbose = true;
        } else {
            return usage();
        }
    }
    if (content.empty()) return usage();
    // With flags of 0, SDL starts none of its optional subsystems.
    if (SDL_Init(0) != 0) {
        std::cerr << "lumora-media: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    int status = 0;
    try {
        // The builder lives inside the try block, so it is destroyed before SDL_Quit() runs, even
        // when an exception ends the work early.
        lumora::media::MediaBuilder builder(content, data);
        if (args[0] == "build") {
            // Without --only the prefix passed on is empty.
            const int written = builder.build(only, verbose);
            std::cout << "lumora-media: wrote " << written << " files into " << content << "\n";
        } else {
            const auto problems = builder.check();
            for (const auto& p : problems) std::cerr << "  " << p << "\n";
            std::cout << "lumora-media: " << builder.plan().items().size() - problems.size() << " of "
                      << builder.plan().items().size() << " files present and readable\n";
            // The && stops at the first failure, so loudness is measured only once the file check
            // has reported no problem.
            const bool levelled = problems.empty() && levelsInLine(builder);
            status = levelled ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "lumora-media: " << e.what() << "\n";
        status = 1;
    }
    SDL_Quit();
    return status;
}
