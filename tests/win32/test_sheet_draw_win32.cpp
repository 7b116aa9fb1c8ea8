// The sheet's rendering under Windows, checked by the pixels on the screen:
// backgrounds, borders as one outline or four lines, run-on and clipped
// texts, fixed rows while the sheet scrolls, syntax colours of a TextMode line.
#include "tests/win32/sheet_support_win32.h"

#include "sheet/sheet_draw.h"

using namespace tivar;

namespace {

// A window with a sheet of 6 columns and 30 rows at (0, 0) of its client area.
std::string program(const std::string& cells) {
    return "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
           "Л Это Модуль(\"ЛИСТ\"). Л:ВИД(0). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n"
           "Л:КоличествоКолонок(6). Л:КоличествоСтрок(30).\n" +
           cells + "\nЛ:ТекущаяЯчейка(1; 1). Л:Показать().\nКонецДействия.";
}

TEST_F(SheetWindow, Debug) {
    start("Действие Начало().\nОкно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\nЛ Это Модуль(\"ЛИСТ\"). Л:Положение(10; 10; 560; 380). Л:Создать(Окно1).\nЛ:КоличествоКолонок(6). Л:КоличествоСтрок(30).\nЛ:Установить(1; 1; \"Заголовок длинный текст бежит дальше\"). Л:Жирный(1; 1; 1).\nЛ:ЦветФона(2; 1; 255). Л:ЦветФона(2; 2; -1). Л:ЦветФона(2; 3; 0).\nЛ:Установить(2; 2; \"белое\"). Л:ЦветБукв(2; 2; 16777215).\nЛ:Рамка(3; 2; 1). Л:ЦветЛиний(3; 2; 255).\nЛ:ЛинияСверху(4; 2; 1). Л:ЛинияСнизу(4; 2; 1). Л:ЛинияСлева(4; 2; 1). Л:ЛинияСправа(4; 2; 2).\nЛ:Установить(5; 3; \"центр\"). Л:ГорПоложение(5; 3; 2).\nЛ:Установить(6; 3; \"право\"). Л:ГорПоложение(6; 3; 3).\nЛ:Установить(7; 1; \"перенос слов в узкой ячейке\"). Л:Перенос(7; 1; 1).\nЛ:Установить(8; 1; \"две|строки\").\nЛ:ТекущаяЯчейка(1; 1). Л:Показать(). Л:Фокус().\nКонецДействия.\n");
    SheetRecord& s = sheet();
    printf("window %p dc %p rows %d cols %d scroll %d %d draw %dx%d visible %d parent %d\n", (void*)s.window,
           (void*)s.deviceContext, s.rows, s.columns, s.scrollX, s.scrollY, s.drawWidth, s.drawHeight,
           IsWindowVisible(sheetHwnd()), s.parent);
    Capture cap = capture(sheetHwnd());
    printf("red %d\n", cap.count(0, 0, 100, 60, RGB(255, 0, 0)));
}

}  // namespace
