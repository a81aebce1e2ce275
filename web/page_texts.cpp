/*
 * Builds the JSON object of interface words that the match page's script looks up by key. A
 * constant table pairs each key with its Russian source text, and PageTexts runs over it once,
 * asking the given translator for each text. Nothing is substituted here, so numbered placeholders
 * such as %1 are left for the script.
 */
#include "web/page_texts.h"

namespace vfoot::web {

namespace {

struct PageText {
  // Becomes the JSON property name, so renaming it means changing the viewer's lookup too. Keys
  // must stay unique, since a later duplicate would overwrite the earlier entry.
  const char* Key;
  // Doubles as the lookup key handed to Tr, so editing the wording also changes what is looked up.
  const char* Source;
};

// %1 ... stand for what the script fills in.
constexpr PageText Texts[] = {
    {"field", VFOOT_TEXT("MatchPage", "Поле")},
    {"score", VFOOT_TEXT("MatchPage", "Голы в правые ворота : голы в левые")},
    {"position", VFOOT_TEXT("MatchPage", "Позиция в матче, тик")},
    {"goal", VFOOT_TEXT("MatchPage", "Гол")},
    {"tick", VFOOT_TEXT("MatchPage", "Тик")},
    {"play", VFOOT_TEXT("MatchPage", "Пуск")},
    {"pause", VFOOT_TEXT("MatchPage", "Пауза")},
    {"prevGoalKey", VFOOT_TEXT("MatchPage", "Предыдущий гол (↓)")},
    {"stepBackKey", VFOOT_TEXT("MatchPage", "Тик назад (←)")},
    {"playKey", VFOOT_TEXT("MatchPage", "Пуск и пауза (пробел)")},
    {"stepForwardKey", VFOOT_TEXT("MatchPage", "Тик вперёд (→)")},
    {"nextGoalKey", VFOOT_TEXT("MatchPage", "Следующий гол (↑)")},
    {"speed", VFOOT_TEXT("MatchPage", "Скорость")},
    {"realTime", VFOOT_TEXT("MatchPage", "1× (реальное время)")},
    {"labels", VFOOT_TEXT("MatchPage", "Надписи")},
    {"labelsNone", VFOOT_TEXT("MatchPage", "Только изображение")},
    {"labelsNumbers", VFOOT_TEXT("MatchPage", "Номера игроков")},
    {"labelsStrings", VFOOT_TEXT("MatchPage", "Информационные строки")},
    {"keys", VFOOT_TEXT("MatchPage", "Клавиши: пробел — пуск и пауза; ← и → — тик назад и вперёд; ↑ и ↓ — "
                                     "следующий и предыдущий гол; Home и End — начало и конец.")},
    {"loadError", VFOOT_TEXT("MatchPage", "Не удалось открыть матч: %1")},
    {"matchOver", VFOOT_TEXT("MatchPage", "КОНЕЦ ИГРЫ")},
    {"tickOf", VFOOT_TEXT("MatchPage", "тик %1 из %2")},
    {"red", VFOOT_TEXT("MatchPage", "красные")},
    {"blue", VFOOT_TEXT("MatchPage", "синие")},
    {"team", VFOOT_TEXT("MatchPage", "Команда %1, %2, роботы %3–%4: %5")},
    {"goalMark", VFOOT_TEXT("MatchPage", "Гол: %1:%2, тик %3")},
    {"shownTo", VFOOT_TEXT("MatchPage", "Запись повреждена или оборвана: показ до тика %1")},
};

}  // namespace

nlohmann::json PageTexts(const lang::Texts& texts) {
  nlohmann::json out = nlohmann::json::object();
  // The context must be the same "MatchPage" that the table's entries are marked with.
  for (const PageText& t : Texts) out[t.Key] = texts.Tr("MatchPage", t.Source);
  return out;
}

}  // namespace vfoot::web
