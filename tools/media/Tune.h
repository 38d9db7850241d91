#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::media {

// A short looping tune written as note lists (tools/media/data/<name>.json), one list per voice.
// Every voice lasts the same number of beats and each note fades to silence inside its own beat,
// so the end joins the start without a click.
class Tune {
public:
    struct Note {
        double hertz = 0; // 0 is a rest
        double beats = 0;
    };
    struct Voice {
        std::string wave; // a sox synth wave: sine, triangle, pluck, square ...
        double volume = 1.0;
        std::vector<Note> notes;
    };

    static Tune load(const std::filesystem::path& file);
    // "C5", "F#3", "Bb4" -> hertz; throws on anything else.
    static double hertzOf(const std::string& noteName);

    double tempo() const { return tempo_; }
    const std::vector<Voice>& voices() const { return voices_; }
    double seconds() const;

    // Renders through sox into a mono 16-bit WAV, peaks at peakDb.
    void render(const std::filesystem::path& out, const std::filesystem::path& scratch, double peakDb) const;

private:
    double tempo_ = 120;
    std::vector<Voice> voices_;
};

} // namespace lumora::media
