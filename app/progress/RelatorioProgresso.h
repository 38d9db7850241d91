#pragma once

#include "engine/device/WallClock.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lumora::app {

// The report a grown-up sends a teacher: the grown-ups' panel captured as a one-page picture and,
// beside it, the same figures as a CSV file, both named "Relatorio_" + user + "_" + day-month-year.
class RelatorioProgresso {
public:
    RelatorioProgresso() = delete;

    // The user name as a file name may hold it: ASCII letters, digits, "-" and "_"; every other
    // character becomes "_", at most 40 of them, and "aluno" when nothing is left.
    static std::string nomeSeguro(const std::string& usuario);
    // "Relatorio_ana_24-12-2026".
    static std::string nomeArquivo(const std::string& usuario, const WallTime& dia);
    // The figures of the panel as CSV (comma-separated, every field quoted): one row per lesson and
    // AR activity, then the words to practise again, the colouring figures and the pictures saved.
    static std::string csv(const std::string& usuario, const WallTime& dia, int fotosSalvas);
    // Writes the CSV beside the report picture (same name, ".csv"), whole or not at all.
    static std::optional<std::filesystem::path> gravaCsv(const std::filesystem::path& imagem, const std::string& texto);
};

} // namespace lumora::app
