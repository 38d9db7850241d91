#include "bench/tracking/NaiveTracker.h"
#include "bench/tracking/Quality.h"
#include "engine/camera/OpenCvLog.h"
#include "engine/tracking/HammingMatcher.h"
#include "engine/tracking/ImageTracker.h"
#include "engine/tracking/PageDetector.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>


// The image tracker on 640 x 480 virtual-camera frames of the printed pages, on 1 and 2 threads
// (the argument): per-frame cost of following a page and of detection, start-up, and the quality
// figures (as counters) beside the naive ORB-every-frame baseline measured on the same frames.
namespace lumora {
namespace {

// LUMORA_BENCH_MATCHER=plain|avx2|avx512 measures the matcher on that path instead of the fastest.
void useMatcherPathAskedFor() {
    const char* asked = std::getenv("LUMORA_BENCH_MATCHER");
    if (asked == nullptr) {
        return;
    }
    using Path = HammingMatcher::Path;
    const std::map<std::string, Path> paths{
        {"plain", Path::plain}, {"avx2", Path::avx2}, {"avx512", Path::avx512}};
    const auto found = paths.find(asked);
    if (found == paths.end()) {
        throw std::invalid_argument(std::string("LUMORA_BENCH_MATCHER: no path ") + asked);
    }
    HammingMatcher::preferPath(found->second);
}

void useThreads(const benchmark::State& state) {
    silenceOpenCvLog();
    useMatcherPathAskedFor();
    cv::setNumThreads(static_cast<int>(state.range(0)));
}

TrackerSettings settingsFor(const benchmark::State& state) {
    TrackerSettings s;
    s.inStep = state.range(0) == 1; // two threads: detection on its worker
    s.intrinsics = Intrinsics::fromVerticalFov({640, 480}, 50);
    return s;
}

std::vector<cv::Mat> orbitFrames(int count) {
    const VirtualCamera camera = cameraOn(0, CameraScript::Orbit, {0.45, 30, 90, 0, {0, 0}});
    std::vector<cv::Mat> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(camera.frame(i * frameStep).image);
    }
    return frames;
}

// A page being followed: every frame's whole cost, the in-step check for another page included.
void BM_TrackFrame(benchmark::State& state) {
    useThreads(state);
    static const auto frames = orbitFrames(240);
    ImageTracker tracker(printedPages(), settingsFor(state));
    for (int i = 0; i < 10; ++i) {
        tracker.process(frames[static_cast<std::size_t>(i)], i * frameStep);
    }
    std::size_t i = 10;
    int followed = 0;
    int frames_run = 0;
    for (auto _ : state) {
        const TrackResult& r = tracker.process(frames[i % frames.size()], static_cast<double>(i) * frameStep);
        followed += r.seen ? 1 : 0;
        ++frames_run;
        ++i;
    }
    state.counters["followed_pct"] = 100.0 * followed / std::max(1, frames_run);
}
BENCHMARK(BM_TrackFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Detection from scratch on each of the frames in turn.
void detectEach(benchmark::State& state, const std::vector<cv::Mat>& greys) {
    const TargetIndex index(printedPages());
    const PageDetector detector(index);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.detect(greys[i++ % greys.size()]));
    }
}

// Detection from scratch on frames from the grid of views.
void BM_DetectFrame(benchmark::State& state) {
    useThreads(state);
    static const std::vector<cv::Mat> greys = [] {
        const VirtualCamera camera = cameraOn(1, CameraScript::Still, {});
        std::vector<cv::Mat> out;
        const double width = camera.settings().pageWidth;
        const auto grid = VirtualCamera::poseGrid(camera.intrinsics(), width, camera.pageHeight());
        for (std::size_t i = 0; i < grid.size(); i += 3) {
            cv::Mat grey;
            cv::cvtColor(camera.render(grid[i], {}, 0, false).image, grey, cv::COLOR_BGR2GRAY);
            out.push_back(grey);
        }
        return out;
    }();
    detectEach(state, greys);
}
BENCHMARK(BM_DetectFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Detection where there is no page, only loose stickers cut from the pages: every pass runs
// and finds nothing.
void BM_DetectPageFree(benchmark::State& state) {
    useThreads(state);
    static const std::vector<cv::Mat> greys = [] {
        const VirtualCamera table = cameraOn(-1, CameraScript::PageFree, {0.4, 25, 90, 0, {0, 0}}, 14);
        std::vector<cv::Mat> out;
        for (int i = 0; i < 30; ++i) {
            cv::Mat grey;
            cv::cvtColor(table.frame(i * 4 * frameStep).image, grey, cv::COLOR_BGR2GRAY);
            out.push_back(grey);
        }
        return out;
    }();
    detectEach(state, greys);
}
BENCHMARK(BM_DetectPageFree)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NaiveFrame(benchmark::State& state) {
    useThreads(state);
    static const auto frames = orbitFrames(60);
    NaiveTracker naive(printedPages());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(naive.process(frames[i++ % frames.size()]));
    }
}
BENCHMARK(BM_NaiveFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// From the pictures to a tracker ready for its first frame (three pages).
void BM_StartUp(benchmark::State& state) {
    useThreads(state);
    printedPages();
    for (auto _ : state) {
        ImageTracker tracker(printedPages(), settingsFor(state));
        benchmark::DoNotOptimize(&tracker);
    }
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void report(benchmark::State& state, const std::map<std::string, double>& figures) {
    for (const auto& [name, value] : figures) {
        state.counters[name] = value;
    }
}

void BM_Quality(benchmark::State& state) {
    useThreads(state);
    for (auto _ : state) {
        ImageTracker tracker(printedPages(), settingsFor(state));
        TrackerUnderTest t{[&] { tracker.reset(); }, [&](const cv::Mat& f, double time) { return tracker.process(f, time); }};
        report(state, measureQuality(t));
    }
}
BENCHMARK(BM_Quality)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_NaiveQuality(benchmark::State& state) {
    useThreads(state);
    for (auto _ : state) {
        NaiveTracker naive(printedPages());
        TrackerUnderTest t{[] {}, [&](const cv::Mat& f, double) { return naive.process(f); }};
        report(state, measureQuality(t));
    }
}
BENCHMARK(BM_NaiveQuality)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace lumora
