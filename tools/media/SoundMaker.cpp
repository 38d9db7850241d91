#include "tools/media/SoundMaker.h"

#include "tools/media/ChildProcess.h"
#include "tools/media/Loudness.h"
#include "tools/media/Tune.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace lumora::media {

namespace {

// A private scratch folder for one sound, removed when the sound is done.
class Scratch {
public:
    Scratch() : path_(std::filesystem::temp_directory_path() / ("lumora-media-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using Args = std::vector<std::string>;

// Edges every short sound gets: peaks at the given level and soft ends, so nothing clicks. Its
// loudness is set afterwards by `level`.
void finish(const std::filesystem::path& raw, const std::filesystem::path& out, const std::string& peakDb,
            const Args& extra = {}) {
    // Headroom first (the norm below takes it back), so no effect on the way clips.
    Args args = {"sox", "-R", raw.string(), "-r", std::to_string(SoundMaker::kRate), "-b", "16", "-c", "1", out.string(), "gain", "-h"};
    args.insert(args.end(), extra.begin(), extra.end());
    // Resample before normalising, so the level set is the level delivered.
    args.insert(args.end(), {"channels", "1", "rate", std::to_string(SoundMaker::kRate), "norm", peakDb, "fade", "q", "0.005", "reverse", "fade", "q", "0.03", "reverse"});
    ChildProcess::run(args);
}

void synthesise(const std::filesystem::path& out, const Args& chains, const std::string& peakDb, const Args& extra = {}) {
    Scratch scratch;
    const auto raw = scratch.path() / "raw.wav";
    Args args = SoundMaker::synthHeader(raw);
    args.insert(args.end(), chains.begin(), chains.end());
    ChildProcess::run(args);
    finish(raw, out, peakDb, extra);
}

// One note: duration, wave, pitch, with a quick attack and a release inside its own length.
Args note(const std::string& seconds, const std::string& wave, const std::string& pitch, const std::string& release) {
    Args args = {"synth", seconds, wave};
    if (!pitch.empty()) args.push_back(pitch); // noise has no pitch
    args.insert(args.end(), {"fade", "q", "0.004", seconds, release});
    return args;
}

Args join(std::initializer_list<Args> parts) {
    Args out;
    for (const auto& p : parts) {
        if (!out.empty()) out.push_back(":");
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

struct Effect {
    const char* name;
    SoundKind kind;
    Args chains;
    const char* peak;
    Args extra;
};

std::vector<Effect> effects() {
    return {
        // a bright pop of something clicking into place
        {"SomEncaixe", SoundKind::Feedback, join({note("0.07", "sine", "500-1400", "0.05"), note("0.12", "sine", "1400", "0.11")}), "-3",
         {"lowpass", "6000"}},
        // a gentle two-note "oh-oh", soft and low
        {"SomErroRA", SoundKind::Feedback, join({note("0.16", "triangle", "392", "0.06"), note("0.34", "triangle", "311", "0.25")}), "-6",
         {"tremolo", "14", "30", "lowpass", "1800"}},
        // a happy rising arpeggio
        {"SomAcertoRA", SoundKind::Feedback,
         join({note("0.09", "pluck", "C5", "0.05"), note("0.09", "pluck", "E5", "0.05"), note("0.09", "pluck", "G5", "0.05"),
               note("0.5", "pluck", "C6", "0.45")}),
         "-3",
         {}},
        // a camera shutter: click, short gap, clack
        {"camera_flash", SoundKind::Screen,
         join({note("0.025", "whitenoise", "", "0.02"), {"synth", "0.05", "sine", "100", "vol", "0"},
               note("0.07", "brownnoise", "", "0.06")}),
         "-4",
         {"highpass", "900"}},
        // the opening chime
        {"SomAbertura", SoundKind::Screen,
         join({note("0.12", "pluck", "C5", "0.08"), note("0.12", "pluck", "E5", "0.08"), note("0.12", "pluck", "G5", "0.08"),
               note("0.12", "pluck", "C6", "0.08"), note("1.3", "pluck", "E6", "1.2")}),
         "-4",
         {"reverb", "40"}},
        // a soft tap for buttons
        {"SomClique", SoundKind::Screen, note("0.05", "sine", "1300-700", "0.045"), "-6", {}},
        // a card turning over
        {"SomVirarCarta", SoundKind::Screen, note("0.22", "pinknoise", "", "0.16"), "-8", {"highpass", "1200", "lowpass", "5000"}},
        // a little fanfare for a finished picture or reward
        {"SomParabens", SoundKind::Feedback,
         join({note("0.14", "square", "G4", "0.08"), note("0.14", "square", "C5", "0.08"), note("0.14", "square", "E5", "0.08"),
               note("0.7", "square", "G5", "0.6")}),
         "-5",
         {"lowpass", "2500", "reverb", "30"}},
    };
}

std::string decibels(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

void SoundMaker::level(const std::filesystem::path& file, double lufs) {
    const auto levelled = file.parent_path() / (file.stem().string() + ".levelling.wav");
    // A second pass makes up for what the limiter took off the peaks.
    for (int pass = 0; pass < 2; ++pass) {
        int rate = 0;
        const auto samples = Loudness::readWav(file, rate);
        const double gain = lufs - Loudness::of(samples, rate);
        if (std::abs(gain) < 0.1) return;
        ChildProcess::run({"sox", "-R", file.string(), levelled.string(), "gain", "-l", decibels(gain)});
        std::filesystem::rename(levelled, file);
    }
}

std::vector<std::string> SoundMaker::synthHeader(const std::filesystem::path& file) {
    return {"sox", "-R", "-n", "-r", std::to_string(kRate), "-b", "16", "-c", "1", file.string()};
}

void SoundMaker::speak(const std::string& text, const std::filesystem::path& out) {
    if (text.empty()) throw std::invalid_argument("SoundMaker::speak needs some text");
    Scratch scratch;
    // The words travel in a file, never on a command line, so no text can turn into an option.
    const auto words = scratch.path() / "words.txt";
    std::ofstream(words) << text << "\n";
    const auto raw = scratch.path() / "speech.wav";
    ChildProcess::run({"espeak-ng", "-v", "en-us", "-s", "130", "-p", "60", "-g", "2", "-w", raw.string(), "-f",
                       words.string()});
    finish(raw, out, "-3",
           {"highpass", "70", "silence", "1", "0.02", "0.4%", "reverse", "silence", "1", "0.02", "0.4%", "reverse", "pad",
            "0.05", "0.1"});
}

std::vector<ClipLevel> SoundMaker::addTo(MediaPlan& plan, MediaContext& context, const std::filesystem::path& dataFolder) {
    std::vector<ClipLevel> levels;
    auto add = [&plan, &levels](const std::string& file, SoundKind kind, std::function<void(const std::filesystem::path&)> make) {
        const double lufs = SoundLevels::target(kind);
        plan.add(file, [make, lufs](const std::filesystem::path& out) {
            make(out);
            level(out, lufs);
        });
        levels.push_back({file, kind, lufs});
    };
    for (const auto& clip : context.vocabulary.clips()) {
        const std::string says = clip.says;
        add("resources/" + clip.path + ".wav", SoundKind::Speech, [says](const std::filesystem::path& file) { speak(says, file); });
    }
    for (const auto& effect : effects()) {
        add(std::string("resources/Audios/") + effect.name + ".wav", effect.kind, [effect](const std::filesystem::path& file) {
            synthesise(file, effect.chains, effect.peak, effect.extra);
        });
    }
    const std::string book = std::to_string(context.vocabulary.book());
    for (const std::string& name : {"Tema_" + book, "AudioMenuDidatico_" + book}) {
        const Tune tune = Tune::load(dataFolder / (name + ".json"));
        add("resources/Audios/" + name + ".wav", SoundKind::Music, [tune](const std::filesystem::path& file) {
            Scratch scratch;
            tune.render(file, scratch.path(), -9);
        });
    }
    return levels;
}

} // namespace lumora::media
