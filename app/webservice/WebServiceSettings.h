#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora::app {

// Where the school web service and the connectivity probe are, from a settings file:
//   {"webService": {"host": "escola.example", "port": 175},
//    "probeUrl": "https://www.example.com/", "caBundle": ""}
// caBundle: a PEM file of trusted CAs, relative to the settings file; empty = the system's CAs.
struct WebServiceSettings {
    std::string host;
    int port = 175;
    std::string probeUrl;
    std::filesystem::path caBundle;

    // Throws std::runtime_error naming the file and the entry when the file is missing or wrong.
    static WebServiceSettings load(const std::filesystem::path& file);
    // The same from the file's text; `file` names it in messages and anchors a relative caBundle.
    static WebServiceSettings parse(std::string_view text, const std::filesystem::path& file);
    // https://host:port/vestrel/ws/executa.aspx
    std::string endpoint() const;
};

} // namespace lumora::app
