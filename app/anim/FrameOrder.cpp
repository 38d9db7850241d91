#include "app/anim/FrameOrder.h"

#include <algorithm>
#include <cctype>

namespace lumora::app {
namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digit run starting at `from`, without its leading zeros.
std::string_view numberAt(std::string_view text, std::size_t from, std::size_t& end) {
    end = from;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    std::size_t first = from;
    while (first + 1 < end && text[first] == '0') {
        ++first;
    }
    return text.substr(first, end - first);
}

// Below 0, 0 or above 0 as `a` comes before, with or after `b` in reading order.
int compareReading(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = 0;
            std::size_t endB = 0;
            const std::string_view na = numberAt(a, i, endA);
            const std::string_view nb = numberAt(b, j, endB);
            if (na.size() != nb.size()) {
                return na.size() < nb.size() ? -1 : 1;
            }
            if (const int c = na.compare(nb); c != 0) {
                return c;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    const std::size_t restA = a.size() - i;
    const std::size_t restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

} // namespace

bool FrameOrder::before(std::string_view a, std::string_view b) {
    const int c = compareReading(a, b);
    // Names equal as read ("7" and "07") still get one fixed order.
    return c != 0 ? c < 0 : a < b;
}

void FrameOrder::sort(std::vector<std::string>& paths) {
    std::sort(paths.begin(), paths.end(), before);
}

} // namespace lumora::app
