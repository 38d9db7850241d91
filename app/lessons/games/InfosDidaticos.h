#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace lumora::app {

// Base of the lesson games; its statics are shared by all of them.
class InfosDidaticos : public Component {
public:
    static inline int Rodada = 0;
    static inline std::vector<int> SortRodada;
    static inline std::vector<int> SortNum;
    // True while a drag or a judgement runs; falling objects hold still meanwhile.
    static inline bool BloqueiaDescida = false;
};

} // namespace lumora::app
