// Opens a window with the Default or the Software renderer, draws one still screen and
// reports: time from process start (and from main) to the first frame presented, peak
// resident memory, CPU used while idling, and the CPU cost of redrawing the screen
// continuously. The idle loop blocks in SDL_WaitEventTimeout and redraws only when the
// window system asks.
//
//   lumora_first_frame [--renderer default|software] [--idle SECONDS] [--frames N] [--capture FILE.png]

#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since this process started, from the kernel's start time (10 ms resolution).
double secondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    // The command name stands in parentheses and may itself hold spaces or a closing parenthesis,
    // so the line is read whole and cut after the last one.
    const std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    // Field 22 (start time in clock ticks since boot) counts from after the command name.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    // The text left after the cut begins at field 3, so twenty reads leave field 22 in the string.
    for (int i = 3; i <= 22; ++i) {
        fields >> field;
    }
    // Ticks become seconds: with 100 ticks a second, 123456 ticks are 1234.56 s after boot.
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    // The boot-time clock goes on counting while the machine is suspended, as the kernel's start
    // time does. A monotonic clock would give too small a difference after a suspend.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

// User and system time of all threads in the process together, so work done on helper threads
// counts too. The figure is a running total; callers take the difference of two readings.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A high-water mark, in kilobytes on Linux, that does not fall when memory is freed. A reading for
// one moment must therefore be taken at that moment.
long peakRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The content of the test screen, built once so that a redraw costs only drawing. The textures
// come from the renderer given here, and draw() must be given that same one.
struct StillScreen {
    std::vector<std::shared_ptr<lumora::Texture>> pictures;
    lumora::TextStyle style;

    explicit StillScreen(lumora::Renderer& renderer) {
        for (int i = 0; i < 12; ++i) {
            std::vector<std::uint8_t> rgba(128 * 128 * 4);
            for (std::size_t p = 0; p < rgba.size(); p += 4) {
                rgba[p] = static_cast<std::uint8_t>(i * 20);
                // A row is 128 pixels of 4 bytes, so p / 512 is the row number, 0 to 127, and
                // green grows from row to row. Red stays within a byte as well: 11 * 20 = 220.
                rgba[p + 1] = static_cast<std::uint8_t>(p / 512);
                rgba[p + 2] = 160;
                rgba[p + 3] = 255;
            }
            pictures.push_back(renderer.createTexture(128, 128, rgba, "picture"));
        }
        style.font = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
        style.pointSize = 40;
        style.color = lumora::Color::fromBytes(40, 40, 90);
        style.horizontal = lumora::HorizontalAlign::Center;
        style.vertical = lumora::VerticalAlign::Middle;
    }

    void draw(lumora::Renderer& renderer, const std::string& capture = "") {
        // The size is asked for on every draw, so the banner fits the window again after a resize.
        const auto w = static_cast<float>(renderer.width());
        const auto h = static_cast<float>(renderer.height());
        renderer.beginFrame(lumora::Color::fromBytes(250, 235, 200));
        renderer.fillQuad(lumora::Quad::fromRect({0, h - 90, w, 90}), lumora::Color::fromBytes(90, 160, 220));
        renderer.text().draw("Olá! Vamos aprender inglês?", style, lumora::Rect{0, h - 90, w, 90});
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Six pictures to a row: picture 7 goes to (250, 300). The last column ends at 60 + 5
            // * 190 + 150 = 1160, inside the 1280 asked for at the start.
            const float x = 60 + static_cast<float>(i % 6) * 190;
            const float y = 80 + static_cast<float>(i / 6) * 220;
            renderer.drawTexture(*pictures[i], pictures[i]->bounds(),
                                 lumora::Quad::fromRect({x, y, 150, 150}));
        }
        // Taken after the last draw call and before the frame ends, so the file holds the whole
        // screen. A failed capture is only reported; the frame is still finished.
        if (!capture.empty() && !renderer.capturePng(capture)) {
            std::fprintf(stderr, "could not capture %s\n", capture.c_str());
        }
        renderer.endFrame();
    }
};

} // namespace

// Measures in a fixed order: first frame, idle stretch, then continuous redraws, with all printing
// left to the end so that it falls in none of them. Returns 2 for an unknown option and 1 when no
// window could be made.
int main(int argc, char** argv) {
    // Read before anything else, so that option parsing and window creation count towards the time
    // from main.
    const auto mainStarted = Clock::now();
    lumora::WindowOptions options;
    options.title = "Lumora first frame";
    options.width = 1280;
    options.height = 720;
    double idleSeconds = 10;
    int busyFrames = 0;
    std::string capture;
    // Options come as a flag and its value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--renderer") {
            options.kind =
                value == "software" ? lumora::RendererKind::Software : lumora::RendererKind::Default;
        } else if (flag == "--idle") {
            idleSeconds = std::stod(value);
        } else if (flag == "--frames") {
            busyFrames = std::stoi(value);
        } else if (flag == "--capture") {
            capture = value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }

    auto renderer = lumora::Renderer::createWindow(options);
    if (!renderer) {
        return 1;
    }
    StillScreen screen(*renderer);
    // Only this draw gets the capture path. When one is given, writing the picture is part of the
    // first-frame time.
    screen.draw(*renderer, capture);
    const double fromProcessStart = secondsSinceProcessStart();
    const double fromMain = std::chrono::duration<double>(Clock::now() - mainStarted).count();
    // Read here because the idle and busy stretches may still raise the peak.
    const long rssAfterFirstFrame = peakRssKilobytes();

    const double cpuBefore = cpuSeconds();
    const auto idleStarted = Clock::now();
    int redraws = 0;
    int wakeUps = 0;
    for (;;) {
        // Worked out afresh on each pass, so events that arrive do not lengthen the idle stretch.
        const double left = idleSeconds - std::chrono::duration<double>(Clock::now() - idleStarted).count();
        if (left <= 0) {
            break;
        }
        SDL_Event event;
        // Rounded up, because a remainder such as 0.4 ms would otherwise become a timeout of 0 and
        // the loop would spin, spoiling the CPU figure.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(left * 1000))) == 0) {
            // No event came; the check at the top of the loop decides whether the time is up.
            continue;
        }
        ++wakeUps;
        if (event.type == SDL_QUIT) {
            break;
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            screen.draw(*renderer);
            ++redraws;
        }
    }
    // Includes the redraws the window system asked for, which is why their number is printed next
    // to it.
    const double idleCpu = cpuSeconds() - cpuBefore;
    const double idleWall = std::chrono::duration<double>(Clock::now() - idleStarted).count();

    const double busyCpuBefore = cpuSeconds();
    const auto busyStarted = Clock::now();
    // With the default of 0 frames this does nothing, and the report below skips its line, which
    // would divide by zero.
    for (int i = 0; i < busyFrames; ++i) {
        screen.draw(*renderer);
    }
    const double busyCpu = cpuSeconds() - busyCpuBefore;
    const double busyWall = std::chrono::duration<double>(Clock::now() - busyStarted).count();

    // Gives the kind that was asked for and, in brackets, the backend name the renderer itself
    // reports.
    std::printf("renderer            %s (%s)\n",
                options.kind == lumora::RendererKind::Software ? "software" : "default",
                renderer->backendName().c_str());
    std::printf("first frame         %.1f ms from process start, %.1f ms from main\n",
                fromProcessStart * 1000, fromMain * 1000);
    std::printf("peak RSS            %.1f MB after the first frame, %.1f MB at the end\n",
                static_cast<double>(rssAfterFirstFrame) / 1024,
                static_cast<double>(peakRssKilobytes()) / 1024);
    // As an example, 0.05 s of CPU over 10 s of idling prints as 0.50%.
    std::printf("idle                %.2f s of CPU over %.1f s (%.2f%%), %d wake-ups, %d redraws\n", idleCpu,
                idleWall, 100 * idleCpu / idleWall, wakeUps, redraws);
    if (busyFrames > 0) {
        std::printf("redrawing           %.2f ms of CPU and %.2f ms of wall time per frame over %d frames\n",
                    1000 * busyCpu / busyFrames, 1000 * busyWall / busyFrames, busyFrames);
    }
    return 0;
}
