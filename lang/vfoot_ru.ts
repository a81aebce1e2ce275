<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru">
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
        <translation>Агенты обеих команд играют без сбоев</translation>
    </message>
    <message>
        <source>исключение</source>
        <translation>исключение</translation>
    </message>
    <message>
        <source>сбой процессора</source>
        <translation>сбой процессора</translation>
    </message>
    <message>
        <source>нечисловая команда</source>
        <translation>нечисловая команда</translation>
    </message>
    <message>
        <source>превышено время</source>
        <translation>превышено время</translation>
    </message>
    <message>
        <source>процесс агента завершился</source>
        <translation>процесс агента завершился</translation>
    </message>
    <message>
        <source>исчерпан бюджет</source>
        <translation>исчерпан бюджет</translation>
    </message>
    <message>
        <source>ответ не по протоколу</source>
        <translation>ответ не по протоколу</translation>
    </message>
    <message>
        <source>ответ не на тот тик</source>
        <translation>ответ не на тот тик</translation>
    </message>
    <message>
        <source>слишком длинный ответ</source>
        <translation>слишком длинный ответ</translation>
    </message>
    <message>
        <source>Команда %1</source>
        <translation>Команда %1</translation>
    </message>
    <message>
        <source>%1: нет агента (%2)</source>
        <translation>%1: нет агента (%2)</translation>
    </message>
    <message>
        <source>%1 %2 (первый на тике %3, робот %4)</source>
        <translation>%1 %2 (первый на тике %3, робот %4)</translation>
    </message>
    <message>
        <source>%1: агент остановлен — %2</source>
        <translation>%1: агент остановлен — %2</translation>
    </message>
    <message>
        <source>%1: сбои агента — %2</source>
        <translation>%1: сбои агента — %2</translation>
    </message>
</context>
<context>
    <name>EntrantPage</name>
    <message>
        <source>Турнирная таблица</source>
        <translation>Турнирная таблица</translation>
    </message>
    <message>
        <source>за обе стороны</source>
        <translation>за обе стороны</translation>
    </message>
    <message>
        <source>только командой %1</source>
        <translation>только командой %1</translation>
    </message>
    <message>
        <source>Место %1 из %2, играет %3.</source>
        <translation>Место %1 из %2, играет %3.</translation>
    </message>
    <message>
        <source> Сыграно матчей: %1 (побед %2, ничьих %3, поражений %4); голы %5:%6; очков: %7.</source>
        <translation> Сыграно матчей: %1 (побед %2, ничьих %3, поражений %4); голы %5:%6; очков: %7.</translation>
    </message>
    <message>
        <source>Сбои агента</source>
        <translation>Сбои агента</translation>
    </message>
    <message>
        <source>Нет.</source>
        <translation>Нет.</translation>
    </message>
    <message>
        <source>вид</source>
        <translation>вид</translation>
    </message>
    <message>
        <source>сколько</source>
        <translation>сколько</translation>
    </message>
    <message>
        <source>Матчей со сбоями: %1.</source>
        <translation>Матчей со сбоями: %1.</translation>
    </message>
    <message>
        <source>Матчи</source>
        <translation>Матчи</translation>
    </message>
    <message>
        <source>матч</source>
        <translation>матч</translation>
    </message>
    <message>
        <source>сторона</source>
        <translation>сторона</translation>
    </message>
    <message>
        <source>соперник</source>
        <translation>соперник</translation>
    </message>
    <message>
        <source>зерно</source>
        <translation>зерно</translation>
    </message>
    <message>
        <source>счёт</source>
        <translation>счёт</translation>
    </message>
    <message>
        <source>итог</source>
        <translation>итог</translation>
    </message>
    <message>
        <source>просмотр</source>
        <translation>просмотр</translation>
    </message>
    <message>
        <source>команда %1</source>
        <translation>команда %1</translation>
    </message>
    <message>
        <source>не сыгран: %1</source>
        <translation>не сыгран: %1</translation>
    </message>
    <message>
        <source>победа</source>
        <translation>победа</translation>
    </message>
    <message>
        <source>поражение</source>
        <translation>поражение</translation>
    </message>
    <message>
        <source>ничья</source>
        <translation>ничья</translation>
    </message>
    <message>
        <source>техническая победа: %1</source>
        <translation>техническая победа: %1</translation>
    </message>
    <message>
        <source>техническое поражение: %1</source>
        <translation>техническое поражение: %1</translation>
    </message>
</context>
<context>
    <name>MatchPage</name>
    <message>
        <source>Турнирная таблица</source>
        <translation>Турнирная таблица</translation>
    </message>
    <message>
        <source>Для просмотра матча нужен JavaScript: включите его в браузере и откройте страницу снова.</source>
        <translation>Для просмотра матча нужен JavaScript: включите его в браузере и откройте страницу снова.</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Поле</translation>
    </message>
    <message>
        <source>Голы в правые ворота : голы в левые</source>
        <translation>Голы в правые ворота : голы в левые</translation>
    </message>
    <message>
        <source>Позиция в матче, тик</source>
        <translation>Позиция в матче, тик</translation>
    </message>
    <message>
        <source>Гол</source>
        <translation>Гол</translation>
    </message>
    <message>
        <source>Тик</source>
        <translation>Тик</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Предыдущий гол (↓)</source>
        <translation>Предыдущий гол (↓)</translation>
    </message>
    <message>
        <source>Тик назад (←)</source>
        <translation>Тик назад (←)</translation>
    </message>
    <message>
        <source>Пуск и пауза (пробел)</source>
        <translation>Пуск и пауза (пробел)</translation>
    </message>
    <message>
        <source>Тик вперёд (→)</source>
        <translation>Тик вперёд (→)</translation>
    </message>
    <message>
        <source>Следующий гол (↑)</source>
        <translation>Следующий гол (↑)</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>1× (реальное время)</source>
        <translation>1× (реальное время)</translation>
    </message>
    <message>
        <source>Надписи</source>
        <translation>Надписи</translation>
    </message>
    <message>
        <source>Только изображение</source>
        <translation>Только изображение</translation>
    </message>
    <message>
        <source>Номера игроков</source>
        <translation>Номера игроков</translation>
    </message>
    <message>
        <source>Информационные строки</source>
        <translation>Информационные строки</translation>
    </message>
    <message>
        <source>Клавиши: пробел — пуск и пауза; ← и → — тик назад и вперёд; ↑ и ↓ — следующий и предыдущий гол; Home и End — начало и конец.</source>
        <translation>Клавиши: пробел — пуск и пауза; ← и → — тик назад и вперёд; ↑ и ↓ — следующий и предыдущий гол; Home и End — начало и конец.</translation>
    </message>
    <message>
        <source>Не удалось открыть матч: %1</source>
        <translation>Не удалось открыть матч: %1</translation>
    </message>
    <message>
        <source>КОНЕЦ ИГРЫ</source>
        <translation>КОНЕЦ ИГРЫ</translation>
    </message>
    <message>
        <source>тик %1 из %2</source>
        <translation>тик %1 из %2</translation>
    </message>
    <message>
        <source>красные</source>
        <translation>красные</translation>
    </message>
    <message>
        <source>синие</source>
        <translation>синие</translation>
    </message>
    <message>
        <source>Команда %1, %2, роботы %3–%4: %5</source>
        <translation>Команда %1, %2, роботы %3–%4: %5</translation>
    </message>
    <message>
        <source>Гол: %1:%2, тик %3</source>
        <translation>Гол: %1:%2, тик %3</translation>
    </message>
    <message>
        <source>Запись повреждена или оборвана: показ до тика %1</source>
        <translation>Запись повреждена или оборвана: показ до тика %1</translation>
    </message>
    <message>
        <source>Команда %1</source>
        <translation>Команда %1</translation>
    </message>
</context>
<context>
    <name>Replay</name>
    <message>
        <source>Максимум</source>
        <translation>Максимум</translation>
    </message>
    <message>
        <source>Запись повреждена или оборвана: показ до тика %1</source>
        <translation>Запись повреждена или оборвана: показ до тика %1</translation>
    </message>
    <message>
        <source>в записи нет его файла</source>
        <translation>в записи нет его файла</translation>
    </message>
    <message>
        <source>файл %1 не читался</source>
        <translation>файл %1 не читался</translation>
    </message>
    <message>
        <source>&lt;&lt; Гол</source>
        <translation>&lt;&lt; Гол</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Гол &gt;&gt;</source>
        <translation>Гол &gt;&gt;</translation>
    </message>
    <message>
        <source>Предыдущий гол (↓)</source>
        <translation>Предыдущий гол (↓)</translation>
    </message>
    <message>
        <source>Тик назад (←)</source>
        <translation>Тик назад (←)</translation>
    </message>
    <message>
        <source>Пуск и пауза (пробел)</source>
        <translation>Пуск и пауза (пробел)</translation>
    </message>
    <message>
        <source>Тик вперёд (→)</source>
        <translation>Тик вперёд (→)</translation>
    </message>
    <message>
        <source>Следующий гол (↑)</source>
        <translation>Следующий гол (↑)</translation>
    </message>
    <message>
        <source>Скорость: ×1 — реальное время, тик за 0,05 с</source>
        <translation>Скорость: ×1 — реальное время, тик за 0,05 с</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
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
        <translation>участник</translation>
    </message>
    <message>
        <source>стороны</source>
        <translation>стороны</translation>
    </message>
    <message>
        <source>сыграно</source>
        <translation>сыграно</translation>
    </message>
    <message>
        <source>победы</source>
        <translation>победы</translation>
    </message>
    <message>
        <source>ничьи</source>
        <translation>ничьи</translation>
    </message>
    <message>
        <source>поражения</source>
        <translation>поражения</translation>
    </message>
    <message>
        <source>голы</source>
        <translation>голы</translation>
    </message>
    <message>
        <source>очки</source>
        <translation>очки</translation>
    </message>
    <message>
        <source>рейтинг</source>
        <translation>рейтинг</translation>
    </message>
    <message>
        <source>интервал 95 %</source>
        <translation>интервал 95 %</translation>
    </message>
    <message>
        <source>сбои агентов</source>
        <translation>сбои агентов</translation>
    </message>
    <message>
        <source>обе</source>
        <translation>обе</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>от %1 до %2</translation>
    </message>
    <message>
        <source>рейтинги с интервалами 95 %</source>
        <translation>рейтинги с интервалами 95 %</translation>
    </message>
    <message>
        <source>Участников %1 — слишком много для таблицы: счёт каждой пары в %2.</source>
        <translation>Участников %1 — слишком много для таблицы: счёт каждой пары в %2.</translation>
    </message>
    <message>
        <source>победы-ничьи-поражения, голы</source>
        <translation>победы-ничьи-поражения, голы</translation>
    </message>
    <message>
        <source>Сбоев агентов не было.</source>
        <translation>Сбоев агентов не было.</translation>
    </message>
    <message>
        <source>матчи со сбоями</source>
        <translation>матчи со сбоями</translation>
    </message>
    <message>
        <source>матч</source>
        <translation>матч</translation>
    </message>
    <message>
        <source>команда 1</source>
        <translation>команда 1</translation>
    </message>
    <message>
        <source>команда 2</source>
        <translation>команда 2</translation>
    </message>
    <message>
        <source>зерно</source>
        <translation>зерно</translation>
    </message>
    <message>
        <source>счёт</source>
        <translation>счёт</translation>
    </message>
    <message>
        <source>запись</source>
        <translation>запись</translation>
    </message>
    <message>
        <source>просмотр</source>
        <translation>просмотр</translation>
    </message>
    <message>
        <source>не сыгран: %1</source>
        <translation>не сыгран: %1</translation>
    </message>
    <message>
        <source>страницы нет</source>
        <translation>страницы нет</translation>
    </message>
    <message>
        <source>страница матча</source>
        <translation>страница матча</translation>
    </message>
    <message>
        <source>Турнирная таблица</source>
        <translation>Турнирная таблица</translation>
    </message>
    <message>
        <source>зёрен на пару и сторону: %1</source>
        <translation>зёрен на пару и сторону: %1</translation>
    </message>
    <message>
        <source>швейцарская система, сведено туров: %1 из %2, %3</source>
        <translation>швейцарская система, сведено туров: %1 из %2, %3</translation>
    </message>
    <message>
        <source>лесенка, сведено туров: %1 из %2 (по матчу), по зерну на тур</source>
        <translation>лесенка, сведено туров: %1 из %2 (по матчу), по зерну на тур</translation>
    </message>
    <message>
        <source>целые матчи</source>
        <translation>целые матчи</translation>
    </message>
    <message>
        <source>Участников: %1; %2 (зёрна %3 от главного зерна %4), %5. Сыграно матчей: %6 из %7</source>
        <translation>Участников: %1; %2 (зёрна %3 от главного зерна %4), %5. Сыграно матчей: %6 из %7</translation>
    </message>
    <message>
        <source>, не сыграно: %1 (запустите турнир снова, чтобы переиграть их)</source>
        <translation>, не сыграно: %1 (запустите турнир снова, чтобы переиграть их)</translation>
    </message>
    <message>
        <source> Нет страниц матчей: %1 (запустите турнир снова или collect, чтобы их сделать).</source>
        <translation> Нет страниц матчей: %1 (запустите турнир снова или collect, чтобы их сделать).</translation>
    </message>
    <message>
        <source>Положение</source>
        <translation>Положение</translation>
    </message>
    <message>
        <source>Рейтинги с интервалами 95 %</source>
        <translation>Рейтинги с интервалами 95 %</translation>
    </message>
    <message>
        <source>Модель Брэдли — Терри по всем результатам (ничья — половина победы) в шкале Эло со средним 1500; каждому участнику добавлена одна ничья со средним соперником, чтобы и у безупречного результата рейтинг был конечным; интервал охватывает средние 95 % оценок по %1 повторам матчей с исходами, которых ждёт модель, взятым от главного зерна.</source>
        <translation>Модель Брэдли — Терри по всем результатам (ничья — половина победы) в шкале Эло со средним 1500; каждому участнику добавлена одна ничья со средним соперником, чтобы и у безупречного результата рейтинг был конечным; интервал охватывает средние 95 % оценок по %1 повторам матчей с исходами, которых ждёт модель, взятым от главного зерна.</translation>
    </message>
    <message>
        <source>Личные встречи</source>
        <translation>Личные встречи</translation>
    </message>
    <message>
        <source>Сбои агентов</source>
        <translation>Сбои агентов</translation>
    </message>
    <message>
        <source>Матчи</source>
        <translation>Матчи</translation>
    </message>
    <message>
        <source>тиков в матче: %1</source>
        <translation>тиков в матче: %1</translation>
    </message>
    <message>
        <source>техническое поражение команды %1: %2</source>
        <translation>техническое поражение команды %1: %2</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>КОНЕЦ ИГРЫ</source>
        <translation>КОНЕЦ ИГРЫ</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Ручное управление игроком  №</source>
        <translation>Ручное управление игроком  №</translation>
    </message>
    <message>
        <source>Коэффициент ускорения игры</source>
        <translation>Коэффициент ускорения игры</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Соревнования по виртуальному футболу</source>
        <translation>Соревнования по виртуальному футболу</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Только изображение</source>
        <translation>Только изображение</translation>
    </message>
    <message>
        <source>Номера игроков</source>
        <translation>Номера игроков</translation>
    </message>
    <message>
        <source>Информационные строки</source>
        <translation>Информационные строки</translation>
    </message>
</context>
</TS>
