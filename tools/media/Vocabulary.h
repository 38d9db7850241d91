#pragma once

#include <opencv2/core/types.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::media {

// One clip of the book: its resource path and the English it says.
struct SpokenClip {
    std::string path;
    std::string says;
};

// One row of the book's vocabulary table (content/vocabulary/Livro_<book>.json).
struct VocabularyEntry {
    int lesson = 0; // 1..10, or 0 for a row of an AR activity
    int ar = 0;     // 1..3, or 0 for a row of a lesson
    std::string role;
    std::string text;
    std::string scene;
    std::string letter;
    std::string target;
    std::string person;
    std::string place;
    std::string picture;
    std::string source;
    std::vector<std::string> choices;
    std::vector<SpokenClip> sounds;
    std::optional<cv::Point2f> at;

    // "Lesson 3" or "AR 2", for messages and labels.
    std::string activityName() const;
};

class Vocabulary {
public:
    // Throws with the file, the row index and the field when the table is malformed.
    static Vocabulary load(const std::filesystem::path& file);
    static Vocabulary parse(const std::string& json, const std::string& fileName);

    int book() const { return book_; }
    const std::vector<VocabularyEntry>& entries() const { return entries_; }
    // Every picture path the table names (picture, choices), each once, in table order.
    std::vector<std::string> picturePaths() const;
    // Every clip the table names, each path once; throws when one path is given two different texts.
    std::vector<SpokenClip> clips() const;

private:
    int book_ = 0;
    std::vector<VocabularyEntry> entries_;
};

} // namespace lumora::media
