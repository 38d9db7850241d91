/*
 * Rebuilds and reads completion strings field by field, so a string too short or too long for the
 * current count still works.
 */
#include "app/shell/CompletionString.h"

#include "app/shell/TextSplit.h"

namespace lumora::app {

// -1 matches no position, so each flag falls back to "N".
std::string CompletionString::allNotDone(int flags) { return markDone("", flags, -1); }

std::string CompletionString::markDone(const std::string& stored, int flags, int index) {
    const auto fields = TextSplit::split(stored, '|');
    std::string result;
    for (int i = 0; i < flags; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Index 1 of 3 on "S" gives "S|S|N": the old flag is kept and the missing one filled in.
        // Fields past `flags` are dropped.
        const std::string flag = i == index ? "S" : at < fields.size() && !fields[at].empty() ? fields[at] : "N";
        result += i == 0 ? flag : "|" + flag;
    }
    return result;
}

bool CompletionString::isDone(const std::string& stored, int index) {
    return index >= 0 && isDone(TextSplit::split(stored, '|'), static_cast<std::size_t>(index));
}

bool CompletionString::isDone(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() && fields[index] == "S";
}

} // namespace lumora::app
