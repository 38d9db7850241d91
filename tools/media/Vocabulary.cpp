/*
 * Turns the vocabulary JSON into checked entries and lists the pictures and spoken clips they use.
 * load reads the file and passes its text to parse, which builds each entry through readEntry and
 * a RowReader. The first broken rule throws with the file, entry and field where known, so callers
 * never receive a partly filled vocabulary. picturePaths and clips walk the entries in file order
 * and keep the first use of each path.
 */
#include "tools/media/Vocabulary.h"

#include "tools/media/DataFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <stdexcept>

namespace lumora::media {

namespace {

using nlohmann::json;

// Checks the fields of one entry and adds its position to each error. It keeps a reference to the
// row, so it must not outlive the JSON document.
class RowReader {
public:
    RowReader(const json& row, std::string where) : row_(row), where_(std::move(where)) {}

    // Never returns, so code after a failed check can take the value as valid.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(where_ + ", field '" + field + "': " + what);
    }

    // A field that is present must have text, so an empty result can only mean that an optional
    // field was left out.
    std::string text(const char* field, bool required) const {
        if (!row_.contains(field)) {
            if (required) fail(field, "missing");
            return {};
        }
        const auto& v = row_.at(field);
        if (!v.is_string() || v.get<std::string>().empty()) fail(field, "must be a non-empty string");
        return v.get<std::string>();
    }

    // A missing field gives 0. Callers can tell it from a real value only while low is above 0, as
    // it is for both current uses.
    int number(const char* field, int low, int high) const {
        if (!row_.contains(field)) return 0;
        const auto& v = row_.at(field);
        if (!v.is_number_integer() || v.get<int>() < low || v.get<int>() > high)
            fail(field, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return v.get<int>();
    }

    std::string resourcePath(const char* field, bool required) const {
        std::string path = text(field, required);
        checkPath(field, path);
        return path;
    }

    void checkPath(const char* field, const std::string& path) const {
        // An optional path that was left out arrives here empty and passes.
        if (path.empty()) return;
        if (path.front() == '/' || path.find("..") != std::string::npos || path.find('\\') != std::string::npos)
            fail(field, "resource path must stay inside the resources: '" + path + "'");
        // The search for a dot starts at the last slash, so only the final name counts: "v1.2/cat"
        // passes and "v1/cat.png" fails.
        if (path.find('.', path.rfind('/') == std::string::npos ? 0 : path.rfind('/')) != std::string::npos)
            fail(field, "resource paths are written without extension: '" + path + "'");
    }

    const json& row() const { return row_; }

private:
    const json& row_;
    std::string where_;
};

// A misspelt key is an error instead of being silently ignored. A new field must be added here as
// well as in readEntry.
const std::set<std::string> kKnownFields = {"lesson", "ar",     "role",   "text",    "scene",  "letter", "target",
                                            "person", "place",  "picture", "source", "choices", "sounds", "at"};

VocabularyEntry readEntry(const json& row, const std::string& where) {
    if (!row.is_object()) throw std::runtime_error(where + ": must be an object");
    RowReader r(row, where);
    for (const auto& [key, value] : row.items()) {
        if (!kKnownFields.contains(key)) r.fail(key, "unknown field");
    }
    VocabularyEntry e;
    e.lesson = r.number("lesson", 1, 10);
    e.ar = r.number("ar", 1, 3);
    // The two tests are equal when both numbers are missing or both are given, and either case
    // fails. With lesson 3 and no ar they differ, so the entry passes.
    if ((e.lesson == 0) == (e.ar == 0)) r.fail("lesson", "give exactly one of 'lesson' (1-10) and 'ar' (1-3)");
    e.role = r.text("role", true);
    e.text = r.text("text", true);
    e.scene = r.text("scene", false);
    e.letter = r.text("letter", false);
    e.target = r.text("target", false);
    e.person = r.text("person", false);
    e.place = r.text("place", false);
    e.picture = r.resourcePath("picture", false);
    e.source = r.resourcePath("source", false);
    // An absent or empty list leaves choices empty; otherwise the order of the file is kept.
    if (row.contains("choices")) {
        if (!row["choices"].is_array()) r.fail("choices", "must be a list of resource paths");
        for (const auto& c : row["choices"]) {
            if (!c.is_string()) r.fail("choices", "must be a list of resource paths");
            r.checkPath("choices", c.get<std::string>());
            e.choices.push_back(c.get<std::string>());
        }
    }
    if (row.contains("sounds")) {
        if (!row["sounds"].is_array()) r.fail("sounds", "must be a list of {path, says}");
        for (const auto& s : row["sounds"]) {
            if (!s.is_object() || !s.contains("path") || !s.contains("says") || !s["path"].is_string() ||
                !s["says"].is_string() || s["says"].get<std::string>().empty())
                r.fail("sounds", "each clip needs a 'path' and a non-empty 'says'");
            r.checkPath("sounds", s["path"].get<std::string>());
            e.sounds.push_back({s["path"].get<std::string>(), s["says"].get<std::string>()});
        }
    }
    // Whole and fractional numbers are both accepted; without the field, e.at keeps its initial
    // value.
    if (row.contains("at")) {
        const auto& at = row["at"];
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
            r.fail("at", "must be [x, y]");
        e.at = cv::Point2f(at[0].get<float>(), at[1].get<float>());
    }
    return e;
}

} // namespace

std::string VocabularyEntry::activityName() const {
    // readEntry lets exactly one of the two be nonzero, so testing lesson is enough.
    return lesson != 0 ? "Lesson " + std::to_string(lesson) : "AR " + std::to_string(ar);
}

Vocabulary Vocabulary::load(const std::filesystem::path& file) {
    return parse(readDataFile(file, "vocabulary"), file.string());
}

Vocabulary Vocabulary::parse(const std::string& text, const std::string& fileName) {
    json doc = parseDataJson(text, fileName);
    if (!doc.is_object() || !doc.contains("book") || !doc["book"].is_number_integer())
        throw std::runtime_error(fileName + ": needs a whole number 'book'");
    if (!doc.contains("entries") || !doc["entries"].is_array() || doc["entries"].empty())
        throw std::runtime_error(fileName + ": needs a non-empty list 'entries'");
    Vocabulary v;
    v.book_ = doc["book"].get<int>();
    // Entries are numbered from 0 in error messages, so "entry 0" is the first in the list.
    for (std::size_t i = 0; i < doc["entries"].size(); ++i)
        v.entries_.push_back(readEntry(doc["entries"][i], fileName + ", entry " + std::to_string(i)));
    v.clips(); // rejects a clip path given two texts
    return v;
}

// Gathers picture and choices but not source, with an entry's picture ahead of its choices.
std::vector<std::string> Vocabulary::picturePaths() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& p) {
        // insert reports true only for a path not seen before, so repeats are dropped while the
        // order of first use stays.
        if (!p.empty() && seen.insert(p).second) out.push_back(p);
    };
    for (const auto& e : entries_) {
        add(e.picture);
        for (const auto& c : e.choices) add(c);
    }
    return out;
}

std::vector<SpokenClip> Vocabulary::clips() const {
    std::vector<SpokenClip> out;
    std::map<std::string, std::string> saysByPath;
    for (const auto& e : entries_) {
        for (const auto& clip : e.sounds) {
            // emplace leaves an existing text alone and returns it, so a repeat is compared with
            // the first one. "cat" twice for one path gives one clip; "cat" and then "cats"
            // throws.
            auto [it, fresh] = saysByPath.emplace(clip.path, clip.says);
            if (fresh) {
                out.push_back(clip);
            } else if (it->second != clip.says) {
                throw std::runtime_error("clip " + clip.path + " is given two texts: '" + it->second + "' and '" +
                                         clip.says + "'");
            }
        }
    }
    return out;
}

} // namespace lumora::media
