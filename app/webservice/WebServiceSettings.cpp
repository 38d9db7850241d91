/*
 * Turns a settings file into a checked WebServiceSettings: load reads the whole text and hands it
 * to parse, which takes the entries one by one and stops at the first bad one. Failures found here
 * go through fail, so they share one exception type and name the file. Because parse also looks on
 * disk for the CA bundle, it is not a pure text function.
 */
#include "app/webservice/WebServiceSettings.h"

#include "engine/data/DataError.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumora::app {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("settings file " + file.string() + ": " + what);
}

// The host becomes part of a URL, so only name and address characters may be in it.
bool isHostName(const std::string& host) {
    // "escola.example" passes, while a ':' or '/' fails, so a port or path cannot be part of the
    // host entry.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// The contains test must come first, since operator[] on a const document is undefined for a
// missing key. An empty text passes here; callers that need more check it themselves.
std::string text(const nlohmann::json& document, const char* key, const std::filesystem::path& file) {
    if (!document.contains(key) || !document[key].is_string()) {
        fail(file, std::string("\"") + key + "\" must be a text");
    }
    return document[key].get<std::string>();
}

} // namespace

WebServiceSettings WebServiceSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        fail(file, "cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

WebServiceSettings WebServiceSettings::parse(std::string_view content, const std::filesystem::path& file) {
    nlohmann::json document;
    try {
        document = parseJsonText(content, file.string());
    } catch (const DataError& e) {
        fail(file, e.what());
    }
    if (!document.is_object() || !document.contains("webService") || !document["webService"].is_object()) {
        fail(file, "expected {\"webService\": {\"host\": ..., \"port\": ...}, \"probeUrl\": ..., \"caBundle\": ...}");
    }
    WebServiceSettings settings;
    const auto& service = document["webService"];
    settings.host = text(service, "host", file);
    if (!isHostName(settings.host)) {
        fail(file, "webService.host must be a host name or address, not \"" + settings.host + "\"");
    }
    // Without this entry the port keeps its default of 175.
    if (service.contains("port")) {
        // The type is tested before get, which would throw the library's own exception for a text.
        // Reading as long long keeps a number beyond the range of int from being narrowed before
        // the comparison.
        if (!service["port"].is_number_integer() || service["port"].get<long long>() < 1 ||
            service["port"].get<long long>() > 65535) {
            fail(file, "webService.port must be a whole number from 1 to 65535");
        }
        settings.port = service["port"].get<int>();
    }
    settings.probeUrl = text(document, "probeUrl", file);
    if (!settings.probeUrl.starts_with("https://") && !settings.probeUrl.starts_with("http://")) {
        fail(file, "probeUrl must be an http or https address");
    }
    const std::string ca = document.contains("caBundle") ? text(document, "caBundle", file) : std::string();
    if (!ca.empty()) {
        // With the settings in "conf/app.json", "certs/ca.pem" becomes "conf/certs/ca.pem".
        settings.caBundle = std::filesystem::path(ca).is_absolute() ? std::filesystem::path(ca)
                                                                     : file.parent_path() / ca;
        if (!std::filesystem::is_regular_file(settings.caBundle)) {
            fail(file, "caBundle " + settings.caBundle.string() + " is not a file");
        }
    }
    return settings;
}

std::string WebServiceSettings::endpoint() const {
    return "https://" + host + ":" + std::to_string(port) + "/vestrel/ws/executa.aspx";
}

} // namespace lumora::app
