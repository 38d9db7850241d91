#pragma once

#include <string>
#include <string_view>

namespace lumora::school {

// The HTML page every answer comes in. The client reads the text after the one marker
// "\"Label1\">" up to the next "<", so the text is HTML-escaped: no "<" or quote of its own can
// cut it short or add a second marker.
class LabelPage {
public:
    LabelPage() = delete;

    static std::string render(std::string_view labelText);
    // A page of the service's own errors: the text, and no marker, so that a client reads it as
    // a server error and never as a result (a login would take any label but "0" as accepted).
    static std::string renderError(std::string_view errorText);
};

} // namespace lumora::school
