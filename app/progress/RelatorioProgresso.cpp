/*
 * Builds the progress report as CSV text and saves it next to a picture of the same name.
 * nomeArquivo joins the cleaned user name and the date into the shared base name, csv gathers the
 * figures from Progresso, and gravaCsv puts the finished text on disk. Every row passes through
 * linha and campo, so quoting and separators are decided in one place.
 */
#include "app/progress/RelatorioProgresso.h"

#include "app/progress/Progresso.h"
#include "engine/core/FileWrite.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace lumora::app {

namespace {
constexpr std::size_t tamanhoMaximo = 40;

std::string dataCom(const WallTime& dia, char separador) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d%c%02d%c%04d", dia.day, separador, dia.month, separador, dia.year);
    return texto;
}

// Quoted, inner quotes doubled; a field a spreadsheet would take for a formula starts with "'".
std::string campo(const std::string& valor) {
    // The apostrophe goes inside the quotes: -5 comes out as "'-5". The empty test guards front(),
    // which an empty string does not have.
    std::string texto = !valor.empty() && std::string("=+-@\t\r").find(valor.front()) != std::string::npos
                            ? "'" + valor
                            : valor;
    std::string saida = "\"";
    for (const char c : texto) {
        saida += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return saida + "\"";
}

std::string linha(const std::vector<std::string>& campos) {
    std::string saida;
    for (const std::string& c : campos) {
        // campo returns at least the two quotes, so saida is empty only before the first field,
        // even when that field is blank.
        saida += (saida.empty() ? "" : ",") + campo(c);
    }
    return saida + "\r\n";
}
} // namespace

std::string RelatorioProgresso::nomeSeguro(const std::string& usuario) {
    std::string nome;
    for (const char c : usuario) {
        if (nome.size() == tamanhoMaximo) {
            break;
        }
        const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Works byte by byte, so an accented letter in UTF-8 gives two underscores: "José" becomes
        // "Jos__".
        nome += ascii || c == '-' || c == '_' ? c : '_';
    }
    // An empty name ends here too, since the search finds nothing in it.
    return nome.find_first_not_of('_') == std::string::npos ? "aluno" : nome;
}

std::string RelatorioProgresso::nomeArquivo(const std::string& usuario, const WallTime& dia) {
    return "Relatorio_" + nomeSeguro(usuario) + "_" + dataCom(dia, '-');
}

std::string RelatorioProgresso::csv(const std::string& usuario, const WallTime& dia, int fotosSalvas) {
    std::string texto = linha({"Aluno", usuario}) + linha({"Data", dataCom(dia, '/')}) + "\r\n";
    texto += linha({"Atividade", "Concluída", "Vezes jogada", "Vezes terminada", "Acertos", "Erros",
                    "Tempo jogado (s)", "Última vez"});
    for (const Progresso::Resumo& r : Progresso::resumo()) {
        // The values follow the order of the eight headings above, so a column has to be moved in
        // both places.
        texto += linha({r.atividade.nome(), r.concluida ? "Sim" : "Não", std::to_string(r.iniciadas),
                        std::to_string(r.concluidas), std::to_string(r.acertos), std::to_string(r.erros),
                        std::to_string(r.segundos), r.ultimoDia});
    }
    texto += "\r\n" + linha({"Palavra para praticar", "Erros"});
    for (const Progresso::PalavraErrada& p : Progresso::palavrasParaPraticar()) {
        texto += linha({p.palavra, std::to_string(p.erros)});
    }
    texto += "\r\n" + linha({"Figuras para colorir completas", std::to_string(Progresso::figurasCompletas())});
    texto += linha({"Fotos e pinturas salvas", std::to_string(fotosSalvas)});
    return texto;
}

std::optional<std::filesystem::path> RelatorioProgresso::gravaCsv(const std::filesystem::path& imagem,
                                                                  const std::string& texto) {
    std::filesystem::path arquivo = imagem;
    arquivo.replace_extension(".csv");
    const bool gravou = writeFileAtomically(arquivo, [&texto](const std::filesystem::path& destino) {
        // Binary mode keeps the "\r\n" of each row as written on platforms that translate line
        // ends.
        std::ofstream saida(destino, std::ios::binary);
        saida << texto;
        // Flushing before the result is taken lets a full disk count as a failure; a file that did
        // not open fails the same test.
        return static_cast<bool>(saida.flush());
    });
    return gravou ? std::optional(arquivo) : std::nullopt;
}

} // namespace lumora::app
