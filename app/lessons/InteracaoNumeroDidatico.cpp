/*
 * Turns a press on a lesson number into a lesson opening: the object's own name gives the number,
 * the selection effect moves onto it, and MenuDidaticos::ChamaDidatico does the rest.
 */
#include "app/lessons/InteracaoNumeroDidatico.h"

#include "app/lessons/MenuDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <charconv>
#include <string>

namespace lumora::app {

std::optional<int> InteracaoNumeroDidatico::numeroDe(std::string_view nome) {
    static constexpr std::string_view prefixo = "Numero";
    std::string resto(nome);
    // Searches from the start after each removal, so a prefix formed by the removal goes too.
    // "Numero7" leaves "7".
    for (auto at = resto.find(prefixo); at != std::string::npos; at = resto.find(prefixo)) {
        resto.erase(at, prefixo.size());
    }
    int numero = 0;
    const char* fim = resto.data() + resto.size();
    const auto [ptr, ec] = std::from_chars(resto.data(), fim, numero);
    // The whole rest must be consumed: "7 (1)" stops at the space and is refused, as are an empty
    // rest and a value too large for int. A minus sign parses, so the range check is left to
    // ChamaDidatico.
    if (resto.empty() || ec != std::errc{} || ptr != fim) {
        return std::nullopt;
    }
    return numero;
}

void InteracaoNumeroDidatico::onPointerDown(const PointerEvent& /*event*/) {
    const auto id = numeroDe(object().name());
    if (!id) {
        Log::warning("lesson menu: " + object().name() + " names no lesson number");
        return;
    }
    auto* menu = scene()->findComponent<MenuDidaticos>(true);
    if (menu == nullptr) {
        Log::error("lesson menu: no MenuDidaticos in the scene");
        return;
    }
    if (SceneObject* efeito = menu->Efeito.get()) {
        SceneObject* lugar = scene()->find(object().name());
        efeito->setParent(lugar != nullptr ? lugar : &object(), false);
        efeito->setLocalPosition({0, 0, 0});
        efeito->setActive(true);
    }
    menu->ChamaDidatico(*id);
}

} // namespace lumora::app
