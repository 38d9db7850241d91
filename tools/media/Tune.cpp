/*
 * Reads a tune from JSON and plays it out to a WAV through sox. load checks the whole file and
 * throws on the first problem, so a tune it returns has a positive tempo and at least one voice,
 * which seconds and render rely on. render writes one scratch WAV per voice, then mixes those and
 * sets the peak level.
 */
#include "tools/media/Tune.h"

#include "tools/media/ChildProcess.h"
#include "tools/media/SoundMaker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumora::media {

namespace {

// Fixed notation keeps small values out of exponent form: 0.00001 becomes "0.000010", not "1e-05".
std::string number(double v) {
    std::ostringstream out;
    out.precision(6);
    out << std::fixed << v;
    return out.str();
}

double voiceBeats(const Tune::Voice& v) {
    double beats = 0;
    for (const auto& n : v.notes) beats += n.beats;
    return beats;
}

} // namespace

double Tune::hertzOf(const std::string& name) {
    // Semitones above C, because octave numbers change at C; that is why A and B come out highest.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note '" + name + "'");
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t pos = 1;
    // An accidental moves pos on to the octave digit; a natural note leaves it at 1. The next
    // check then wants exactly one digit to remain, so "C#" alone is refused.
    if (name[pos] == '#' || name[pos] == 'b') semitone += name[pos++] == '#' ? 1 : -1;
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') throw std::invalid_argument("bad note '" + name + "'");
    // MIDI numbering, where A4 is 69 and 440 Hz. "Bb4" gives 12 * 5 + 11 - 1 = 70, about 466.2 Hz.
    const int midi = 12 * (name[pos] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Tune Tune::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read tune " + file.string());
    // With exceptions off, broken JSON yields a discarded value that is not an object, so it ends
    // in the error below.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("tempo") || !doc["tempo"].is_number() || !doc.contains("voices") ||
        !doc["voices"].is_array() || doc["voices"].empty())
        throw std::runtime_error(file.string() + ": needs 'tempo' and a list of 'voices'");
    Tune tune;
    tune.tempo_ = doc["tempo"].get<double>();
    if (tune.tempo_ <= 0) throw std::runtime_error(file.string() + ": tempo must be positive");
    for (const auto& v : doc["voices"]) {
        Voice voice;
        voice.wave = v.value("wave", "");
        voice.volume = v.value("volume", 1.0);
        if (voice.wave.empty() || !v.contains("notes") || !v["notes"].is_string())
            throw std::runtime_error(file.string() + ": every voice needs a 'wave' and 'notes'");
        std::istringstream words(v["notes"].get<std::string>());
        for (std::string word; words >> word;) {
            const auto colon = word.find(':');
            if (colon == std::string::npos) throw std::runtime_error(file.string() + ": note '" + word + "' needs :beats");
            const std::string pitch = word.substr(0, colon);
            const double beats = std::stod(word.substr(colon + 1));
            if (beats <= 0) throw std::runtime_error(file.string() + ": note '" + word + "' needs positive beats");
            voice.notes.push_back({pitch == "R" ? 0.0 : hertzOf(pitch), beats});
        }
        tune.voices_.push_back(std::move(voice));
    }
    // The sums are compared with a tolerance because fractions add inexactly: three notes of 0.1
    // beats make slightly more than 0.3.
    const double beats = voiceBeats(tune.voices_.front());
    for (const auto& v : tune.voices_)
        if (std::abs(voiceBeats(v) - beats) > 1e-9)
            throw std::runtime_error(file.string() + ": all voices must last the same number of beats");
    return tune;
}

double Tune::seconds() const { return voiceBeats(voices_.front()) * 60.0 / tempo_; }

void Tune::render(const std::filesystem::path& out, const std::filesystem::path& scratch, double peakDb) const {
    std::vector<std::string> mix = {"sox", "-R", "-m"};
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const auto& voice = voices_[i];
        const auto part = scratch / ("voice" + std::to_string(i) + ".wav");
        std::vector<std::string> args = SoundMaker::synthHeader(part);
        for (std::size_t n = 0; n < voice.notes.size(); ++n) {
            const auto& note = voice.notes[n];
            const double seconds = note.beats * 60.0 / tempo_;
            if (n > 0) args.push_back(":");
            if (note.hertz == 0) {
                // A rest is a tone at volume 0, so it still takes up its time and later notes stay
                // in place.
                args.insert(args.end(), {"synth", number(seconds), "sine", "100", "vol", "0"});
            } else {
                // The release is capped at half the note, so a 0.2 s note fades over 0.1 s instead
                // of 0.15 s.
                const double release = std::min(0.15, seconds * 0.5);
                args.insert(args.end(), {"synth", number(seconds), voice.wave, number(note.hertz), "fade", "q", "0.008",
                                         number(seconds), number(release), "vol", number(voice.volume)});
            }
        }
        ChildProcess::run(args);
        mix.push_back(part.string());
    }
    // sox refuses to mix a single input, so with one voice the "-m" at index 2 is dropped.
    if (voices_.size() == 1) mix.erase(mix.begin() + 2);
    mix.insert(mix.end(), {out.string(), "norm", number(peakDb)});
    ChildProcess::run(mix);
}

} // namespace lumora::media
