/*
 * Gives data tests a temporary content folder, an engine that reads it and a component with many
 * kinds of data field. A test writes JSON with write() and then loads it through the engine; the
 * describe() tables connect the names in the JSON to members and methods. The folder lasts as long
 * as one test and is removed with the fixture.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lumora::testing {

// A record inside a list, not a component. Its text field can also hold a resource path, and its
// handle shows that references are resolved inside lists too.
struct Word {
    std::string Letra;
    int Pontos = 0;
    Handle<SceneObject> Alvo;
    static void describe(TypeTable<Word>& t) {
        t.field("Letra", &Word::Letra).field("Pontos", &Word::Pontos).field("Alvo", &Word::Alvo);
    }
};

class Holder : public Component {
public:
    Handle<SceneObject> Target;
    std::vector<Word> Lista;
    Color Cor;
    Vec3 Posicao;
    bool Flag = false;
    float Tempo = 0;
    Event Quando;
    // hits and lastText are left out of describe(), so files cannot set them and clones do not
    // copy them; they only show which calls arrived.
    int hits = 0;
    std::string lastText;

    void Bater() { ++hits; }
    void Escrever(std::string text) { lastText = std::move(text); }

    // The field names are the keys accepted in a file, and the call names are what an event may
    // invoke. A member missing here is unknown to the data layer.
    static void describe(TypeTable<Holder>& t) {
        t.field("Target", &Holder::Target)
            .field("Lista", &Holder::Lista)
            .field("Cor", &Holder::Cor)
            .field("Posicao", &Holder::Posicao)
            .field("Flag", &Holder::Flag)
            .field("Tempo", &Holder::Tempo)
            .field("Quando", &Holder::Quando)
            .call("Bater", &Holder::Bater)
            .call("Escrever", &Holder::Escrever);
    }
};

// A fresh content folder with scenes/ and resources/ and an engine reading it.
class DataFixture : public ::testing::Test {
protected:
    // The process id and test name keep test processes that run side by side out of each other's
    // folders. The engine is constructed before the folders exist.
    DataFixture()
        : root(std::filesystem::temp_directory_path() / ("lumora-data-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          engine(EngineOptions{nullptr, 0.02, root / "resources"}) {
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "resources");
        // Runs for every test on one global registry, so adding the same name again has to work.
        ComponentRegistry::global().add<Holder>("Holder");
        installDataLayer(engine, root / "scenes");
    }
    // The body runs before the members are destroyed, so the engine still exists while its files
    // are removed.
    ~DataFixture() override { std::filesystem::remove_all(root); }

    // Replaces a file that already exists. The temporary stream closes at the end of its
    // statement, so the text can be loaded as soon as this returns.
    void write(const std::string& relative, const std::string& text) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Declared before engine, because members are initialised in this order and the engine's
    // options use root.
    std::filesystem::path root;
    Engine engine;
};

} // namespace lumora::testing
