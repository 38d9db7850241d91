/*
 * Checks how the web service settings are loaded from a JSON file: the endpoint built from host
 * and port, the probe address, the CA file, and the errors for unusable input. Most tests write
 * their text into a temporary folder that the fixture removes afterwards; one loads the settings
 * kept in the source tree.
 */
#include "app/webservice/WebServiceSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lumora::app {
namespace {

class WebServiceSettingsFile : public ::testing::Test {
protected:
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    WebServiceSettingsFile()
        : folder(std::filesystem::temp_directory_path() / ("lumora-settings-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        // Loading asks only that the file exists; its content is not a complete certificate.
        std::ofstream(folder / "ca.pem") << "-----BEGIN CERTIFICATE-----\n";
    }
    ~WebServiceSettingsFile() override { std::filesystem::remove_all(folder); }

    std::filesystem::path write(const std::string& text) {
        const auto file = folder / "settings.json";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. A later call replaces the file.
        std::ofstream(file) << text;
        return file;
    }

    std::filesystem::path folder;
};

TEST_F(WebServiceSettingsFile, ReadsEndpointProbeAndCaBundle) {
    const auto file = write(R"({"webService": {"host": "127.0.0.1", "port": 8443},
        "probeUrl": "https://127.0.0.1:8443/", "caBundle": "ca.pem"})");
    const auto settings = WebServiceSettings::load(file);
    EXPECT_EQ(settings.endpoint(), "https://127.0.0.1:8443/vestrel/ws/executa.aspx");
    EXPECT_EQ(settings.probeUrl, "https://127.0.0.1:8443/");
    // A relative bundle path is taken from the settings file's folder, not from the working
    // directory.
    EXPECT_EQ(settings.caBundle, folder / "ca.pem");
}

TEST_F(WebServiceSettingsFile, DefaultsToPort175AndTheSystemCas) {
    const auto settings =
        WebServiceSettings::load(write(R"({"webService": {"host": "escola.example"}, "probeUrl": "https://x.example/"})"));
    EXPECT_EQ(settings.endpoint(), "https://escola.example:175/vestrel/ws/executa.aspx");
    EXPECT_TRUE(settings.caBundle.empty());
}

TEST_F(WebServiceSettingsFile, PackagedSettingsAreValid) {
    const auto settings = WebServiceSettings::load(std::filesystem::path(LUMORA_SOURCE_DIR) / "content/settings.json");
    EXPECT_TRUE(settings.endpoint().starts_with("https://"));
    // The host is left out of the check, so it can change without breaking this test.
    EXPECT_NE(settings.endpoint().find(":175/vestrel/ws/executa.aspx"), std::string::npos);
}

TEST_F(WebServiceSettingsFile, BrokenFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // A host may not carry a path or query. A port has to be a JSON number in range: 0, the text
    // "175" and 70000, which is above 65535, are all refused.
    const Case cases[] = {
        {"{", "is not valid JSON"},
        {"[]", "expected {\"webService\""},
        {R"({"webService": {"port": 1}, "probeUrl": "https://x/"})", "\"host\" must be a text"},
        {R"({"webService": {"host": "a.example/evil?"}, "probeUrl": "https://x/"})", "webService.host must be"},
        {R"({"webService": {"host": "a.example", "port": 0}, "probeUrl": "https://x/"})", "webService.port"},
        {R"({"webService": {"host": "a.example", "port": "175"}, "probeUrl": "https://x/"})", "webService.port"},
        {R"({"webService": {"host": "a.example", "port": 70000}, "probeUrl": "https://x/"})", "webService.port"},
        {R"({"webService": {"host": "a.example"}})", "\"probeUrl\" must be a text"},
        {R"({"webService": {"host": "a.example"}, "probeUrl": "file:///etc/passwd"})", "probeUrl must be"},
        {R"({"webService": {"host": "a.example"}, "probeUrl": "https://x/", "caBundle": "none.pem"})",
         "none.pem is not a file"},
    };
    for (const Case& c : cases) {
        const auto file = write(c.text);
        try {
            WebServiceSettings::load(file);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            // The message must name both the file and the problem, so that whoever edits the
            // settings can find the mistake.
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
    // Kept out of the table because write would create the file.
    EXPECT_THROW(WebServiceSettings::load(folder / "absent.json"), std::runtime_error);
}

} // namespace
} // namespace lumora::app
