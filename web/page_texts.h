// The match page's texts in one language: the words of the page itself
// and those its script puts together, by the keys the viewer uses.
#pragma once

#include <nlohmann/json.hpp>

#include "lang/texts.h"

namespace vfoot::web {

// {"play": "Пуск", "tickOf": "тик %1 из %2", ...} in `texts`' language.
nlohmann::json PageTexts(const lang::Texts& texts);

}  // namespace vfoot::web
