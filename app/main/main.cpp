/*
 * Picks what the program does from its command line and turns the outcome into an exit code. The
 * track command is handled first, on its own path; other arguments go through parseCommandLine to
 * help, a scripted play or the window. A bad command line gives 2, an exception while running
 * gives 1, and play returns its own result.
 */
#include "app/main/App.h"
#include "app/main/TrackCommand.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string_view>

int main(int argc, char** argv) {
    using namespace lumora::app;
    if (argc >= 2 && std::string_view(argv[1]) == "track") {
        // A help word anywhere after track wins over the other arguments. With no further words
        // the range is empty and trackCommand reports the usage.
        if (std::any_of(argv + 2, argv + argc, [](const char* word) { return isHelpWord(word); })) {
            std::cout << helpText();
            return 0;
        }
        try {
            return trackCommand(argc, argv, 2);
        } catch (const std::invalid_argument& e) {
            std::cerr << "lumora-app: " << e.what() << '\n';
            return 2;
        } catch (const std::exception& e) {
            lumora::Log::error(e.what());
            return 1;
        }
    }
    CommandLine line;
    try {
        line = parseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "lumora-app: " << e.what() << '\n';
        return 2;
    }
    if (line.command == AppCommand::Help) {
        std::cout << helpText();
        return 0;
    }
    // The log keeps every line either way; the console shows only what a user should see.
    lumora::Log::setEchoLevel(line.options.verbose ? lumora::LogLevel::Info : lumora::LogLevel::Warning);
    try {
        // Only the options are moved out of line; command, script and outDir stay valid for the
        // code below.
        App app(std::move(line.options));
        if (line.command == AppCommand::Play) {
            const int result = app.play(line.script, line.outDir);
            std::cout << "play: " << (result == 0 ? "passed" : "FAILED") << "; report in "
                      << (line.outDir / "report.txt").string() << '\n';
            return result;
        }
        return app.runWindow();
    } catch (const std::exception& e) {
        lumora::Log::error(e.what());
        return 1;
    }
}
