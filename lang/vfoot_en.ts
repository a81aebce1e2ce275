<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru">
<context>
    <name>About</name>
    <message>
        <source>Form2</source>
        <translation>Form2</translation>
    </message>
</context>
<context>
    <name>AgentNotes</name>
    <message>
        <source>Агенты обеих команд играют без сбоев</source>
        <translation>Both teams&apos; agents play without faults</translation>
    </message>
    <message>
        <source>исключение</source>
        <translation>exception</translation>
    </message>
    <message>
        <source>сбой процессора</source>
        <translation>processor fault</translation>
    </message>
    <message>
        <source>нечисловая команда</source>
        <translation>non-finite command</translation>
    </message>
    <message>
        <source>превышено время</source>
        <translation>time limit</translation>
    </message>
    <message>
        <source>процесс агента завершился</source>
        <translation>host died</translation>
    </message>
    <message>
        <source>исчерпан бюджет</source>
        <translation>budget spent</translation>
    </message>
    <message>
        <source>ответ не по протоколу</source>
        <translation>malformed answer</translation>
    </message>
    <message>
        <source>ответ не на тот тик</source>
        <translation>answer for the wrong tick</translation>
    </message>
    <message>
        <source>слишком длинный ответ</source>
        <translation>answer too long</translation>
    </message>
    <message>
        <source>Команда %1</source>
        <translation>Team %1</translation>
    </message>
    <message>
        <source>%1: нет агента (%2)</source>
        <translation>%1: no agent (%2)</translation>
    </message>
    <message>
        <source>%1 %2 (первый на тике %3, робот %4)</source>
        <translation>%1 %2 (first at tick %3, robot %4)</translation>
    </message>
    <message>
        <source>%1: агент остановлен — %2</source>
        <translation>%1: agent stopped — %2</translation>
    </message>
    <message>
        <source>%1: сбои агента — %2</source>
        <translation>%1: agent faults — %2</translation>
    </message>
</context>
<context>
    <name>EntrantPage</name>
    <message>
        <source>Турнирная таблица</source>
        <translation>Tournament standings</translation>
    </message>
    <message>
        <source>за обе стороны</source>
        <translation>both sides</translation>
    </message>
    <message>
        <source>только командой %1</source>
        <translation>only as team %1</translation>
    </message>
    <message>
        <source>Место %1 из %2, играет %3.</source>
        <translation>Place %1 of %2, plays %3.</translation>
    </message>
    <message>
        <source> Сыграно матчей: %1 (побед %2, ничьих %3, поражений %4); голы %5:%6; очков: %7.</source>
        <translation> Played %1: won %2, drawn %3, lost %4; goals %5:%6; %7 points.</translation>
    </message>
    <message>
        <source>Сбои агента</source>
        <translation>Agent faults</translation>
    </message>
    <message>
        <source>Нет.</source>
        <translation>None.</translation>
    </message>
    <message>
        <source>вид</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>сколько</source>
        <translation>count</translation>
    </message>
    <message>
        <source>Матчей со сбоями: %1.</source>
        <translation>%1 matches not finished cleanly.</translation>
    </message>
    <message>
        <source>Матчи</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>матч</source>
        <translation>match</translation>
    </message>
    <message>
        <source>сторона</source>
        <translation>side</translation>
    </message>
    <message>
        <source>соперник</source>
        <translation>opponent</translation>
    </message>
    <message>
        <source>зерно</source>
        <translation>seed</translation>
    </message>
    <message>
        <source>счёт</source>
        <translation>score</translation>
    </message>
    <message>
        <source>итог</source>
        <translation>result</translation>
    </message>
    <message>
        <source>просмотр</source>
        <translation>watch</translation>
    </message>
    <message>
        <source>команда %1</source>
        <translation>team %1</translation>
    </message>
    <message>
        <source>не сыгран: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>победа</source>
        <translation>won</translation>
    </message>
    <message>
        <source>поражение</source>
        <translation>lost</translation>
    </message>
    <message>
        <source>ничья</source>
        <translation>drawn</translation>
    </message>
    <message>
        <source>техническая победа: %1</source>
        <translation>won by forfeit: %1</translation>
    </message>
    <message>
        <source>техническое поражение: %1</source>
        <translation>lost by forfeit: %1</translation>
    </message>
</context>
<context>
    <name>MatchPage</name>
    <message>
        <source>Турнирная таблица</source>
        <translation>Tournament standings</translation>
    </message>
    <message>
        <source>Для просмотра матча нужен JavaScript: включите его в браузере и откройте страницу снова.</source>
        <translation>This match viewer needs JavaScript: turn it on in the browser and open the page again.</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Голы в правые ворота : голы в левые</source>
        <translation>Goals in the right goal : goals in the left goal</translation>
    </message>
    <message>
        <source>Позиция в матче, тик</source>
        <translation>Position in the match, tick</translation>
    </message>
    <message>
        <source>Гол</source>
        <translation>Goal</translation>
    </message>
    <message>
        <source>Тик</source>
        <translation>Tick</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Предыдущий гол (↓)</source>
        <translation>Previous goal (↓)</translation>
    </message>
    <message>
        <source>Тик назад (←)</source>
        <translation>One tick back (←)</translation>
    </message>
    <message>
        <source>Пуск и пауза (пробел)</source>
        <translation>Play and pause (space)</translation>
    </message>
    <message>
        <source>Тик вперёд (→)</source>
        <translation>One tick forward (→)</translation>
    </message>
    <message>
        <source>Следующий гол (↑)</source>
        <translation>Next goal (↑)</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>1× (реальное время)</source>
        <translation>1× (real time)</translation>
    </message>
    <message>
        <source>Надписи</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Только изображение</source>
        <translation>Picture only</translation>
    </message>
    <message>
        <source>Номера игроков</source>
        <translation>Player numbers</translation>
    </message>
    <message>
        <source>Информационные строки</source>
        <translation>Information strings</translation>
    </message>
    <message>
        <source>Клавиши: пробел — пуск и пауза; ← и → — тик назад и вперёд; ↑ и ↓ — следующий и предыдущий гол; Home и End — начало и конец.</source>
        <translation>Keys: space plays and pauses; ← and → step a tick back and forward; ↑ and ↓ go to the next and previous goal; Home and End to the start and the end.</translation>
    </message>
    <message>
        <source>Не удалось открыть матч: %1</source>
        <translation>Cannot open the match: %1</translation>
    </message>
    <message>
        <source>КОНЕЦ ИГРЫ</source>
        <translation>FULL TIME</translation>
    </message>
    <message>
        <source>тик %1 из %2</source>
        <translation>tick %1 of %2</translation>
    </message>
    <message>
        <source>красные</source>
        <translation>red</translation>
    </message>
    <message>
        <source>синие</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>Команда %1, %2, роботы %3–%4: %5</source>
        <translation>Team %1, %2, robots %3–%4: %5</translation>
    </message>
    <message>
        <source>Гол: %1:%2, тик %3</source>
        <translation>Goal: %1:%2, tick %3</translation>
    </message>
    <message>
        <source>Запись повреждена или оборвана: показ до тика %1</source>
        <translation>The recording is damaged or cut short: it plays up to tick %1</translation>
    </message>
    <message>
        <source>Команда %1</source>
        <translation>Team %1</translation>
    </message>
</context>
<context>
    <name>Replay</name>
    <message>
        <source>Максимум</source>
        <translation>Fastest</translation>
    </message>
    <message>
        <source>Запись повреждена или оборвана: показ до тика %1</source>
        <translation>The recording is damaged or cut short: it plays up to tick %1</translation>
    </message>
    <message>
        <source>в записи нет его файла</source>
        <translation>the recording names no file for it</translation>
    </message>
    <message>
        <source>файл %1 не читался</source>
        <translation>its file %1 could not be read</translation>
    </message>
    <message>
        <source>&lt;&lt; Гол</source>
        <translation>&lt;&lt; Goal</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Гол &gt;&gt;</source>
        <translation>Goal &gt;&gt;</translation>
    </message>
    <message>
        <source>Предыдущий гол (↓)</source>
        <translation>Previous goal (↓)</translation>
    </message>
    <message>
        <source>Тик назад (←)</source>
        <translation>One tick back (←)</translation>
    </message>
    <message>
        <source>Пуск и пауза (пробел)</source>
        <translation>Play and pause (space)</translation>
    </message>
    <message>
        <source>Тик вперёд (→)</source>
        <translation>One tick forward (→)</translation>
    </message>
    <message>
        <source>Следующий гол (↑)</source>
        <translation>Next goal (↑)</translation>
    </message>
    <message>
        <source>Скорость: ×1 — реальное время, тик за 0,05 с</source>
        <translation>Speed: ×1 is real time, a tick per 0.05 s</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>участник</source>
        <translation>entrant</translation>
    </message>
    <message>
        <source>стороны</source>
        <translation>sides</translation>
    </message>
    <message>
        <source>сыграно</source>
        <translation>played</translation>
    </message>
    <message>
        <source>победы</source>
        <translation>won</translation>
    </message>
    <message>
        <source>ничьи</source>
        <translation>drawn</translation>
    </message>
    <message>
        <source>поражения</source>
        <translation>lost</translation>
    </message>
    <message>
        <source>голы</source>
        <translation>goals</translation>
    </message>
    <message>
        <source>очки</source>
        <translation>points</translation>
    </message>
    <message>
        <source>рейтинг</source>
        <translation>rating</translation>
    </message>
    <message>
        <source>интервал 95 %</source>
        <translation>95 % interval</translation>
    </message>
    <message>
        <source>сбои агентов</source>
        <translation>agent faults</translation>
    </message>
    <message>
        <source>обе</source>
        <translation>both</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>рейтинги с интервалами 95 %</source>
        <translation>ratings with 95 % intervals</translation>
    </message>
    <message>
        <source>Участников %1 — слишком много для таблицы: счёт каждой пары в %2.</source>
        <translation>There are %1 entrants, too many for a table: the record of every pair is in %2.</translation>
    </message>
    <message>
        <source>победы-ничьи-поражения, голы</source>
        <translation>won-drawn-lost, goals</translation>
    </message>
    <message>
        <source>Сбоев агентов не было.</source>
        <translation>No agent faulted.</translation>
    </message>
    <message>
        <source>матчи со сбоями</source>
        <translation>matches not clean</translation>
    </message>
    <message>
        <source>матч</source>
        <translation>match</translation>
    </message>
    <message>
        <source>команда 1</source>
        <translation>team 1</translation>
    </message>
    <message>
        <source>команда 2</source>
        <translation>team 2</translation>
    </message>
    <message>
        <source>зерно</source>
        <translation>seed</translation>
    </message>
    <message>
        <source>счёт</source>
        <translation>score</translation>
    </message>
    <message>
        <source>запись</source>
        <translation>recording</translation>
    </message>
    <message>
        <source>просмотр</source>
        <translation>watch</translation>
    </message>
    <message>
        <source>не сыгран: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>страницы нет</source>
        <translation>page missing</translation>
    </message>
    <message>
        <source>страница матча</source>
        <translation>match page</translation>
    </message>
    <message>
        <source>Турнирная таблица</source>
        <translation>Tournament standings</translation>
    </message>
    <message>
        <source>зёрен на пару и сторону: %1</source>
        <translation>%1 seeds per pairing and side</translation>
    </message>
    <message>
        <source>швейцарская система, сведено туров: %1 из %2, %3</source>
        <translation>Swiss system, %1 of %2 rounds paired, %3</translation>
    </message>
    <message>
        <source>лесенка, сведено туров: %1 из %2 (по матчу), по зерну на тур</source>
        <translation>ladder, %1 of %2 rounds paired (a match each), a seed per round</translation>
    </message>
    <message>
        <source>целые матчи</source>
        <translation>whole matches</translation>
    </message>
    <message>
        <source>Участников: %1; %2 (зёрна %3 от главного зерна %4), %5. Сыграно матчей: %6 из %7</source>
        <translation>%1 entrants, %2 (%3, from master seed %4), %5. %6 of %7 matches played</translation>
    </message>
    <message>
        <source>, не сыграно: %1 (запустите турнир снова, чтобы переиграть их)</source>
        <translation>, %1 failed (run the tournament again to replay them)</translation>
    </message>
    <message>
        <source> Нет страниц матчей: %1 (запустите турнир снова или collect, чтобы их сделать).</source>
        <translation> %1 match pages are missing (run the tournament again, or collect, to make them).</translation>
    </message>
    <message>
        <source>Положение</source>
        <translation>Standings</translation>
    </message>
    <message>
        <source>Рейтинги с интервалами 95 %</source>
        <translation>Ratings with 95 % intervals</translation>
    </message>
    <message>
        <source>Модель Брэдли — Терри по всем результатам (ничья — половина победы) в шкале Эло со средним 1500; каждому участнику добавлена одна ничья со средним соперником, чтобы и у безупречного результата рейтинг был конечным; интервал охватывает средние 95 % оценок по %1 повторам матчей с исходами, которых ждёт модель, взятым от главного зерна.</source>
        <translation>A Bradley-Terry fit of all results (a draw counts half a win), on the Elo scale averaging 1500, each entrant credited one virtual draw against an average opponent so that a perfect record keeps a finite rating; each interval spans the middle 95 % of the fits to %1 replays of the matches with the outcomes the fit expects, drawn from the master seed.</translation>
    </message>
    <message>
        <source>Личные встречи</source>
        <translation>Head to head</translation>
    </message>
    <message>
        <source>Сбои агентов</source>
        <translation>Agent faults</translation>
    </message>
    <message>
        <source>Матчи</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>тиков в матче: %1</source>
        <translation>%1 ticks</translation>
    </message>
    <message>
        <source>техническое поражение команды %1: %2</source>
        <translation>forfeited by team %1: %2</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>КОНЕЦ ИГРЫ</source>
        <translation>FULL TIME</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Ручное управление игроком  №</source>
        <translation>Hand control of player  No.</translation>
    </message>
    <message>
        <source>Коэффициент ускорения игры</source>
        <translation>Game speed factor</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Соревнования по виртуальному футболу</source>
        <translation>Virtual football competitions</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Только изображение</source>
        <translation>Picture only</translation>
    </message>
    <message>
        <source>Номера игроков</source>
        <translation>Player numbers</translation>
    </message>
    <message>
        <source>Информационные строки</source>
        <translation>Information strings</translation>
    </message>
</context>
</TS>
