/*
 * Keeps per-activity counters, play time and missed words in the key-value store, and reads them
 * back as rows for the screens. Starts, answers and finishes first check the index, then group
 * their writes in one batch. Play time is added in pieces, from one mark to the next, through the
 * shared pair cronometrada and ultimaMarca, so only one activity is timed at once. Missed words
 * live together under a single key that is read, changed and written back whole.
 */
#include "app/progress/Progresso.h"

#include "app/shell/CompletionString.h"
#include "app/shell/InfosControle.h"
#include "app/shell/TextSplit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/WallClock.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

namespace lumora::app {

namespace {
const std::string prefixo = "Prog_";
std::string chaveDe(const Progresso::Atividade& a, const char* campo) { return prefixo + a.chave() + "_" + campo; }
constexpr const char* Iniciadas = "Iniciadas";
constexpr const char* Concluidas = "Concluidas";
constexpr const char* Acertos = "Acertos";
constexpr const char* Erros = "Erros";
constexpr const char* Milissegundos = "Milissegundos";
constexpr const char* UltimoDia = "UltimoDia";

// Reads "apple:3|teddy bear:1" into a map from word to count. Items with no colon or no word
// before it are skipped, and a count that is not a number is logged and dropped, so one bad item
// does not lose the others. If a word appears twice, the later count stands.
std::map<std::string, int> lePalavras() {
    std::map<std::string, int> contagem;
    const std::string guardado = InfosControle::store().getString(Progresso::ChavePalavras);
    if (guardado.empty()) {
        return contagem;
    }
    for (const std::string& item : TextSplit::split(guardado, '|')) {
        const auto dois = item.rfind(':');
        if (dois == std::string::npos || dois == 0) {
            continue;
        }
        try {
            contagem[item.substr(0, dois)] = std::stoi(item.substr(dois + 1));
        } catch (const std::exception&) {
            Log::warning("progress: ignoring the unreadable missed word \"" + item + "\"");
        }
    }
    return contagem;
}
} // namespace

std::string Progresso::Atividade::nome() const {
    return (ra ? "RA " : "Lesson ") + std::to_string(indice + 1);
}

// The chosen book's number is part of the key, so the same lesson index in two books has separate
// counters. The index counts from 0 and the key from 1.
std::string Progresso::Atividade::chave() const {
    return std::string(ra ? "RA_" : "Licao_") + std::to_string(InfosControle::LivroEscolhido) + "_" +
           std::to_string(indice + 1);
}

bool Progresso::valida(const Atividade& atividade) {
    const int limite = atividade.ra ? InfosControle::NumAtividadesRA : InfosControle::NumAtividades;
    if (atividade.indice >= 0 && atividade.indice < limite) {
        return true;
    }
    Log::warning("progress: no " + std::string(atividade.ra ? "AR activity" : "lesson") + " with index " +
                 std::to_string(atividade.indice));
    return false;
}

// Without an engine the time is 0, so callers need no check of their own.
double Progresso::agora() { return Engine::exists() ? Engine::current().time().gameTime : 0.0; }

void Progresso::soma(const std::string& chave, int quanto) {
    KeyValueStore& store = InfosControle::store();
    // Added in a wider type and then clamped, so a total at the int limit stays there instead of
    // wrapping round to a negative number.
    const long long total = static_cast<long long>(store.getInt(chave)) + quanto;
    store.setInt(chave, static_cast<int>(std::clamp<long long>(total, 0, INT_MAX)));
}

void Progresso::marcaDia(const Atividade& atividade) {
    const auto* relogio = Engine::current().findService<WallClock>();
    // Without a wall clock the day stored earlier is kept.
    if (relogio == nullptr) {
        return;
    }
    const WallTime hoje = relogio->now();
    char dia[16];
    std::snprintf(dia, sizeof dia, "%02d/%02d/%04d", hoje.day, hoje.month, hoje.year);
    InfosControle::store().setString(chaveDe(atividade, UltimoDia), dia);
}

void Progresso::contaTempo(const Atividade& atividade) {
    const double t = agora();
    // Only time since a mark of this same activity counts: a mark at 10.0 s and an answer at 12.5
    // s add 2500 ms. If another activity was being timed, or none, nothing is added and timing
    // starts here.
    if (cronometrada == atividade.chave()) {
        soma(chaveDe(atividade, Milissegundos), static_cast<int>(std::lround((t - ultimaMarca) * 1000.0)));
    }
    cronometrada = atividade.chave();
    ultimaMarca = t;
}

void Progresso::inicia(const Atividade& atividade) {
    if (!valida(atividade)) {
        return;
    }
    // A named local, so the batch lasts until the function returns and covers all the writes
    // below.
    const KeyValueStore::Batch juntas(InfosControle::store());
    soma(chaveDe(atividade, Iniciadas), 1);
    marcaDia(atividade);
    // Sets the mark without adding time, so the gap since an earlier, unfinished run of the same
    // activity is not counted as play.
    cronometrada = atividade.chave();
    ultimaMarca = agora();
}

void Progresso::conclui(const Atividade& atividade) {
    if (!valida(atividade)) {
        return;
    }
    const KeyValueStore::Batch juntas(InfosControle::store());
    // Must come before the clear below, or the stretch from the last answer to the finish would be
    // lost.
    contaTempo(atividade);
    soma(chaveDe(atividade, Concluidas), 1);
    marcaDia(atividade);
    // The time after a finish (reward, score) is not play.
    cronometrada.clear();
}

void Progresso::resposta(const Atividade& atividade, bool acerto, const std::string& palavra) {
    if (!valida(atividade)) {
        return;
    }
    // One answer's counts reach the disk together, in one sync.
    const KeyValueStore::Batch juntas(InfosControle::store());
    contaTempo(atividade);
    soma(chaveDe(atividade, acerto ? Acertos : Erros), 1);
    marcaDia(atividade);
    if (!acerto) {
        // The name is normalised first, so "Teddy_Bear" and "Imagens/Palavras/teddy_bear" count as
        // the same word. A name that comes out empty is not counted, though the wrong answer still
        // is.
        contaErro(palavraDoLivro(palavra));
    }
}

void Progresso::contaErro(const std::string& palavra) {
    // The list's own separators cannot be part of a word.
    if (palavra.empty() || palavra.find_first_of("|:") != std::string::npos) {
        return;
    }
    // The whole list is rebuilt on each miss. A word not yet in the map starts at 0 and becomes 1.
    auto contagem = lePalavras();
    ++contagem[palavra];
    std::string guardado;
    for (const auto& [p, n] : contagem) {
        guardado += (guardado.empty() ? "" : "|") + p + ":" + std::to_string(n);
    }
    InfosControle::store().setString(ChavePalavras, guardado);
}

std::string Progresso::palavraDoLivro(const std::string& nome) {
    // Keeps what follows the last slash, or the whole name if there is none.
    std::string palavra = nome.substr(nome.find_last_of('/') == std::string::npos ? 0 : nome.find_last_of('/') + 1);
    for (char& c : palavra) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which accented bytes can be where char is signed.
        c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto inicio = palavra.find_first_not_of(' ');
    const auto fim = palavra.find_last_not_of(' ');
    // A name made only of spaces or underscores gives an empty word.
    return inicio == std::string::npos ? std::string() : palavra.substr(inicio, fim - inicio + 1);
}

std::string Progresso::caminhoImagem(const std::string& palavra) {
    std::string arquivo = palavra;
    std::replace(arquivo.begin(), arquivo.end(), ' ', '_');
    return "Imagens/Palavras/" + arquivo;
}

std::vector<Progresso::Resumo> Progresso::resumo() {
    KeyValueStore& store = InfosControle::store();
    const std::string livro = std::to_string(InfosControle::LivroEscolhido);
    // The completion flags are read once here for the chosen book; the counters come from the
    // "Prog_" keys, one activity at a time.
    const auto licoes = TextSplit::split(store.getString("AtivComp_" + livro), '|');
    const auto ra = TextSplit::split(store.getString("AtivCompRA_" + livro), '|');
    std::vector<Resumo> linhas;
    auto adiciona = [&](bool ehRA, int n, const std::vector<std::string>& flags) {
        for (int i = 0; i < n; ++i) {
            Resumo r;
            r.atividade = {ehRA, i};
            r.concluida = CompletionString::isDone(flags, static_cast<std::size_t>(i));
            r.iniciadas = store.getInt(chaveDe(r.atividade, Iniciadas));
            r.concluidas = store.getInt(chaveDe(r.atividade, Concluidas));
            r.acertos = store.getInt(chaveDe(r.atividade, Acertos));
            r.erros = store.getInt(chaveDe(r.atividade, Erros));
            // Rounds to the nearest second: 1499 ms gives 1 and 1500 ms gives 2. Summing in
            // milliseconds and rounding only here keeps short answers from vanishing from the
            // total.
            r.segundos = (store.getInt(chaveDe(r.atividade, Milissegundos)) + 500) / 1000;
            r.ultimoDia = store.getString(chaveDe(r.atividade, UltimoDia));
            linhas.push_back(std::move(r));
        }
    };
    adiciona(false, InfosControle::NumAtividades, licoes);
    adiciona(true, InfosControle::NumAtividadesRA, ra);
    return linhas;
}

std::vector<Progresso::PalavraErrada> Progresso::palavrasParaPraticar() {
    std::vector<PalavraErrada> lista;
    for (const auto& [palavra, erros] : lePalavras()) {
        if (erros > 0) {
            lista.push_back({palavra, erros});
        }
    }
    // The map hands the words over in order, and a stable sort keeps that order among equal
    // counts; a plain sort could mix the ties.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const PalavraErrada& a, const PalavraErrada& b) { return a.erros > b.erros; });
    return lista;
}

int Progresso::figurasCompletas() {
    const auto flags = TextSplit::split(InfosControle::store().getString("atvPixelCompletas"), '|');
    // Only entries that are exactly "S" count as finished.
    return static_cast<int>(std::count(flags.begin(), flags.end(), "S"));
}

} // namespace lumora::app
