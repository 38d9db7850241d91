#include "app/main/App.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/player/Player.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <ctime>
#include <thread>
#include <unistd.h>

// The ten lessons of book 76 opened one after another in one app through the lesson menu, as a
// child would: open a lesson, stay a while, go home to the menu. After each lesson: the picture
// memory the renderer holds and the process's resident memory (now, and its peak during the
// lesson); during each scene load: the longest frame in real time, every frame drawn and the
// worker not waited for, as in a window.
namespace lumora {
namespace {

constexpr double mib = 1024.0 * 1024.0;
constexpr int lessons = 10;
constexpr int framesPerSecond = 60;

struct Resident {
    double all = 0;
    double fileBacked = 0; // program and library code and data, shared with other processes
};

Resident residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    long shared = 0;
    statm >> size >> resident >> shared;
    const double page = static_cast<double>(::sysconf(_SC_PAGESIZE)) / mib;
    return {static_cast<double>(resident) * page, static_cast<double>(shared) * page};
}

// The kernel's high-water mark of resident memory since the last resetPeak().
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
    }
    return 0;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The main thread's processor time in ms: a frame's own work, whatever else the machine runs.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest frame of a stretch, in real and in processor time.
struct Longest {
    double wallMs = 0;
    double cpuMs = 0;
    void add(const Longest& other) {
        wallMs = std::max(wallMs, other.wallMs);
        cpuMs = std::max(cpuMs, other.cpuMs);
    }
};

class Walk {
public:
    explicit Walk(const std::filesystem::path& scratch) : app_(options(scratch)), player_(app_.engine()) {
        Engine& engine = app_.engine();
        // Pictures decode on the worker while frames go on, as in a window.
        engine.scenes().setPreparationsInStep(false);
        player_.projectToScreen = [&engine](const SceneObject& object) {
            Camera* camera = Camera::main(engine.activeScene());
            return camera != nullptr ? camera->worldToScreen(object.position()).xy() : object.position().xy();
        };
        auto& store = engine.service<KeyValueStore>();
        store.setString("Usuario", "demo");
        store.setString("IDUsuario", "1");
        store.setString("LivrosCadastrados", "76");
        store.setString("TocarSom", "S");
        store.setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
        store.setString("AtivCompRA_76", "N|N|N");
    }

    // Runs frames until the scene is on screen and half a second more.
    Longest until(const std::string& scene) {
        Longest longest;
        int after = -1;
        for (int frame = 0; frame < 30 * framesPerSecond && after != 0; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadMs();
            app_.engine().runFrame();
            longest.add({std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                         threadMs() - cpuStart});
            // While a load runs on the worker, frames come at a window's pace, not flat out.
            if (app_.engine().scenes().hasPendingWork()) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / framesPerSecond));
            }
            if (after < 0 && app_.engine().activeScene().name() == scene) {
                after = framesPerSecond / 2;
            }
            after -= after > 0 ? 1 : 0;
        }
        if (after != 0) {
            throw std::runtime_error("scene " + scene + " did not come; the scene is " + app_.engine().activeScene().name());
        }
        return longest;
    }

    void tap(const std::string& path) { player_.tap(path); }
    void stay(double seconds) { player_.advance(seconds); }
    double pictureMiB() { return static_cast<double>(app_.engine().service<Renderer>().textureBytes()) / mib; }

private:
    static app::AppOptions options(const std::filesystem::path& scratch) {
        app::AppOptions o;
        o.content = LUMORA_SOURCE_DIR "/content";
        o.dataDir = scratch / "data";
        o.settings = o.content / "settings.json";
        o.seed = 3;
        return o;
    }

    app::App app_;
    Player player_;
};

void tenLessonsThroughMenu(benchmark::State& state) {
    Log::setEchoLevel(LogLevel::Error);
    const auto scratch =
        std::filesystem::temp_directory_path() / ("lumora-lesson-walk-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(scratch);
        Walk walk(scratch);
        Longest longestLoadFrame = walk.until("MenuPrincipal");
        state.counters["resident_main_menu_MiB"] = residentMiB().all;
        walk.tap("CanvasPrincipal/BtnLicoes");
        longestLoadFrame.add(walk.until("MenuDidaticos"));
        double first = 0;
        double last = 0;
        double highest = 0;
        double peak = 0;
        for (int lesson = 1; lesson <= lessons; ++lesson) {
            resetPeak();
            walk.tap("Numero" + std::to_string(lesson));
            Longest load = walk.until("Didaticos");
            walk.stay(3);
            const Resident resident = residentMiB();
            const double pictures = walk.pictureMiB();
            walk.tap("CanvasBotoes/BtnVoltar");
            load.add(walk.until("MenuDidaticos"));
            std::printf("lesson %2d: pictures %6.1f MiB, resident %6.1f MiB (%5.1f of it file-backed), "
                        "peak %6.1f MiB, longest load frame %5.1f ms (%5.1f ms of processor time)\n",
                        lesson, pictures, resident.all, resident.fileBacked, peakMiB(), load.wallMs, load.cpuMs);
            first = lesson == 1 ? resident.all : first;
            last = resident.all;
            highest = std::max(highest, resident.all);
            peak = std::max(peak, peakMiB());
            longestLoadFrame.add(load);
        }
        state.counters["resident_first_MiB"] = first;
        state.counters["resident_last_MiB"] = last;
        state.counters["resident_highest_MiB"] = highest;
        state.counters["peak_MiB"] = peak;
        state.counters["pictures_last_MiB"] = walk.pictureMiB();
        state.counters["longest_load_frame_ms"] = longestLoadFrame.wallMs;
        state.counters["longest_load_frame_cpu_ms"] = longestLoadFrame.cpuMs;
    }
    std::filesystem::remove_all(scratch);
}

BENCHMARK(tenLessonsThroughMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace lumora
