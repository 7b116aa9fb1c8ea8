// The English forms of the interpreter's own messages (see errors.h): each
// Russian text the interpreter, the library and the modules report, with the
// text an English program shows in its place. A text that ends with a space
// is the fixed beginning of a message (a name, a number or a path follows);
// any other text is a whole message. A module that adds a message adds its
// English form here.
#include "core/errors.h"

#include <utility>
#include <vector>

#include "codepage/cp1251.h"
#include "core/vocabulary.h"

namespace tivar {

namespace {

// One row of the table. Where the Russian text ends with a space, the English one must end with a
// space as well: englishMessage replaces the whole beginning, space included, and appends the rest
// of the message directly, so without it a name or number would stick to the last English word.
struct MessagePair {
    // Must agree with the reported text to the letter, punctuation and final space included,
    // because the lookup compares bytes. A changed message whose row is not changed with it is
    // shown in Russian in an English program, and nothing reports the mismatch.
    const char* russian;  // UTF-8
    // Not passed through cp, so it has to stay plain ASCII, whose bytes are the same in UTF-8 and
    // in the interpreter's code page. A typographic quote or dash here would be shown as wrong
    // characters.
    const char* english;
};

// The order of the rows is free, since an exact match beats a beginning and a longer beginning
// beats a shorter one. Pieces from the middle of a composed message, such as " в таблице ", need
// rows of their own, because the lookup matches only from a text's first character. The same goes
// for "Таблица переменных" and " заполнена (не более ": joined first, they match no row, so each
// piece has to be translated before the joining.
const MessagePair kMessages[] = {
    // The core: loading, translation, running.
    {"Номер строки больше количества строк!", "The row number is greater than the number of rows!"},
    {"Ошибка!", "Error!"},
    {"Ошибка", "Error"},
    {"Количество формальных параметров не соответствует количеству фактических. Действие ",
     "The number of formal parameters does not match the number of actual ones. Action "},
    {"Неопределенный тип!", "Undefined type!"},
    {"Повреждён файл программы: ", "The program file is damaged: "},
    {"Строка длиннее 65535 знаков не может быть записана в переведённую программу: ",
     "A text longer than 65535 characters cannot be written into a translated program: "},
    {"Переведённая программа слишком велика для файла: ", "The translated program is too large for the file: "},
    {"Программа уже переведена: ", "The program is translated already: "},
    {"Невозможно выделить память для стека выполнения!", "Can't allocate memory for the execution stack!"},
    {"Отсутствуют входные параметры в действии ", "Missing the parameters of the action "},
    {"Слишком длинное предложение! ", "Sentence too long! "},
    {"Невозможно прочитать файл!", "Can't read the file!"},
    {"Неизвестный формат файла программы: ", "Unknown format of the program file: "},
    {"Слишком длинное действие ", "Action too long: "},
    {"Ошибка выделения памяти!", "Memory allocation error!"},
    {"Невозможно открыть файл модуля: ", "Can't open module file: "},
    {"Слишком глубокая вложенность управляющих конструкций! ", "Control structures nested too deep! "},
    {"Слишком сложное выражение в предложении! ", "Expression too complex in the sentence! "},
    {"Слишком длинный текст в предложении! ", "Text too long in the sentence! "},
    {"Слишком длинное слово в предложении! ", "Word too long in the sentence! "},
    {"Слишком много слов в предложении!", "Too many words in the sentence!"},
    {"Не найдена точка в конце предложения!", "Missing the full stop at the end of a sentence!"},
    {"Недопустимая функция!", "Invalid function!"},
    {"Недопустимая функция! ", "Invalid function! "},
    {"Слишком длинная строка. ", "Text too long. "},
    {"Неправильное количество параметров!", "Wrong number of parameters!"},
    {"Нулевой стек!", "Empty stack!"},
    {"Слишком много параметров при вызове ", "Too many parameters in the call of "},
    {"В качестве параметра действия объекта можно передать только переменную!",
     "Only a variable can be passed as a parameter of an object's action!"},
    {"Не указаны параметры в пользовательском действии ", "Missing the parameters of the user action "},
    {"Переменная не определена как модуль: ", "Variable not defined as a module: "},
    // The checker.
    {"Неизвестное действие или функция: ", "Unknown action or function: "},
    {"Неизвестный член модуля: ", "Unknown member of a module: "},
    {"Переменная названа словом языка: ", "A variable is named like a word of the language: "},
    {"Знак = внутри аргументов — присваивание, а не сравнение: ",
     "= inside the arguments assigns, it does not compare: "},
    {"Точка в числе заканчивает предложение: ", "The point in a number ends the sentence: "},
    {"Текст обрезан комментарием (\"//\" начинает комментарий и в тексте): ",
     "A text is cut by a comment (\"//\" starts a comment inside a text too): "},
    {"Действие нигде не вызывается: ", "The action is never called: "},
    {"Ошибок не найдено.", "No mistakes found."},
    // Limits of the interpreter.
    {"Слишком глубокая вложенность вызовов действий (не более ", "Actions called too deep (at most "},
    {"Не закрыт текст в действии ", "A text is not closed in the action "},
    {"Не закрыта управляющая конструкция (Если, Пока или Делать) в действии ",
     "A control structure (If, While or Do) is not closed in the action "},
    {"Файл программы больше допустимого (", "The program file is larger than allowed ("},
    {" КиБ): ", " KiB): "},
    {"Переполнение: число вне допустимых пределов. ", "Overflow: the number is out of range. "},
    {"Таблица предложений", "The table of sentences"},
    {"Таблица действий", "The table of actions"},
    {"Таблица команд программы", "The table of the program's commands"},
    {"Таблица переменных", "The table of variables"},
    {" заполнена (не более ", " is full (at most "},
    // The library.
    {"Функция Подстрока: длина подстроки меньше нуля",
     "Function Substring: the length of the substring is less than zero"},
    {"Невозможно выделить память для файла ", "Can't allocate memory for the file "},
    {"Слишком длинная командная строка!", "Command line too long!"},
    {"Слишком много вложенных выполнений текста!", "Too many nested executions of a text!"},
    {"Слишком много строк выполнения!", "Too many executed texts!"},
    {"Невозможно выделить память для выполнения текста!", "Can't allocate memory to execute the text!"},
    {"Сумма прописью не может быть больше 99 999 999 999,99. ",
     "An amount in words cannot be more than 99 999 999 999.99. "},
    // The window modules.
    {"Не указано родительское окно!", "The parent window is not given!"},
    {"Модуль Диалог: Не указано родительское окно!", "Module DIALOG: the parent window is not given!"},
    {"Модуль Календарь: не указано родительское окно!", "Module CALENDAR: the parent window is not given!"},
    {"Невозможно создать элемент Окно!", "Can't create a WINDOW element!"},
    {"Невозможно создать элемент Надпись!", "Can't create a LABEL element!"},
    {"Невозможно создать элемент Кнопка!", "Can't create a BUTTON element!"},
    {"Невозможно создать элемент Текст!", "Can't create an EDITBOX element!"},
    {"Невозможно создать элемент Картинка!", "Can't create a PICTURE element!"},
    {"Невозможно создать элемент Список!", "Can't create a LISTBOX element!"},
    {"Невозможно создать элемент Выбор!", "Can't create a COMBOBOX element!"},
    {"Невозможно создать элемент Флажок!", "Can't create a CHECKBOX element!"},
    {"Невозможно создать элемент Переключатель!", "Can't create an OPTIONBOX element!"},
    {"Невозможно создать элемент Диалог!", "Can't create a DIALOG element!"},
    {"Невозможно создать элемент Календарь!", "Can't create a CALENDAR element!"},
    {"Невозможно создать элемент Дерево!", "Can't create a TREEVIEW element!"},
    {"Невозможно создать элемент ГлавноеМеню!", "Can't create a MainMenu element!"},
    {"Невозможно создать элемент Меню!", "Can't create a MENU element!"},
    {"Невозможно создать элемент ПанельИнструментов!", "Can't create a TOOLBAR element!"},
    {"Невозможно создать элемент Таблица!", "Can't create a TABLE element!"},
    {"Нет элемента дерева с номером ", "No tree item has the number "},
    {"Слишком много элементов дерева (не больше 1023).", "Too many tree items (1023 at most)."},
    {"Слишком много файлов значков дерева (не больше 15).", "Too many icon files of the tree (15 at most)."},
    {"Номер меню должен быть от 1 до 31: ", "The menu number must be from 1 to 31: "},
    {"Слишком много элементов меню (не больше 254).", "Too many menu items (254 at most)."},
    {"Номер элемента больше чем количество элементов", "The item number is greater than the number of items"},
    {"Номер элемента меню больше чем общее количество элементов",
     "The menu item number is greater than the number of items"},
    {"Номер кнопки панели инструментов должен быть от 0 до 31: ", "The toolbar button number must be from 0 to 31: "},
    {"Слишком много кнопок на панели инструментов (не больше 31).", "Too many toolbar buttons (31 at most)."},
    // The data table.
    {"Невозможно выделить память для таблицы ", "Can't allocate memory for the table "},
    {"Невозможно выделить память для записей таблицы ", "Can't allocate memory for the rows of the table "},
    {"Файл занят пользователем: ", "The file is in use by: "},
    {"Колонка не может быть нулевой в таблице ", "The column cannot be zero in the table "},
    {"Номер запрашиваемой колонки больше количества колонок в таблице ",
     "The column asked for is beyond the columns of the table "},
    {"Номер строки не может быть отрицательным, таблица: ", "The row number cannot be negative, table: "},
    {"Номер запрашиваемой строки больше количества строк в таблице ",
     "The row asked for is beyond the rows of the table "},
    {"Пустая таблица!", "Empty table!"},
    {"Номер строки меньше нуля. Таблица: ", "The row number is less than zero. Table: "},
    {"Номер строки больше чем количество строк в таблице ",
     "The row number is greater than the number of rows in the table "},
    {"Номер колонки больше чем количество колонок!", "The column number is greater than the number of columns!"},
    {"Недопустимый идентификатор родительского окна для модуля Таблица", "Invalid parent window for the module TABLE"},
    {"Невозможно выделить память для сортировки колонок!", "Can't allocate memory to sort the columns!"},
    {"Массив меньше количества строк таблицы: ", "The array is smaller than the number of rows of the table: "},
    {"Недостаточно памяти", "Not enough memory"},
    {"Невозможно выделить память для индекса строк!", "Can't allocate memory for the row index!"},
    {"Невозможно получить строку с номером ", "Can't get the row with the ID "},
    {" в таблице ", " in the table "},
    {": не определена таблица для выгрузки!", ": the table to select into is not defined!"},
    {": таблица для выгрузки не может быть источником запроса!",
     ": the table to select into cannot be the source of the query!"},
    // The spreadsheet.
    {"Не удалось открыть файл.", "Can't open the file."},
    {"Не найден файл таблицы.", "The table file is not found."},
    {"Неправильный формат таблицы", "Wrong format of the table"},
    {"Записи ячеек вне строк и колонок листа не прочитаны (",
     "Cell records outside the rows and columns of the sheet were not read ("},
    {"), файл: ", "), file: "},
    {"Не найден сценарий экспорта ", "The export script is not found: "},
    {". Данные листа записаны в файл: ", ". The sheet's data was written to the file: "},
    {"Недостаточно памяти для добавления строк.", "Not enough memory to add the rows."},
    {"Слишком длинное имя файла картинки: ", "The picture's file name is too long: "},
    {"Слишком много картинок в листе (не больше 63).", "Too many pictures in the sheet (63 at most)."},
    {"Модуль Лист: Не указано родительское окно!", "Module SHEET: the parent window is not given!"},
    {"Номер строки больше, чем количество строк", "The row number is greater than the number of rows"},
    {"Невозможно создать элемент Лист!", "Can't create the element SHEET!"},
    {"Модуль Лист: Невозможно создать экземпляр модуля!", "Module SHEET: can't create an instance of the module!"},
    // The system module.
    {"Не задан раздел реестра!", "The registry hive is not given!"},
    {"Не удалось открыть раздел реестра ", "Can't open the registry key "},
    {"Не удалось создать раздел реестра!", "Can't create the registry key!"},
    {"Не удалось создать параметр реестра!", "Can't create the registry value!"},
    {"Не удалось удалить раздел реестра", "Can't delete the registry key"},
    {"Не удалось получить значение реестра!", "Can't get the registry value!"},
    {"Не удалось создать ярлык ", "Can't create the shortcut "},
    {"Не удалось установить соединение с интернетом!", "Can't connect to the internet!"},
    {"Не удалось открыть страницу ", "Can't open the page "},
    {"запросов нет в консольной версии", "no requests in the console runner"},
    // The drawing module.
    {"Количество элементов массива меньше требуемого!", "The array has fewer elements than needed!"},
    {"Невозможно создать модуль Рисование!", "Can't create the module DRAWING!"},
    // Automation objects.
    {"Не удалось создать объект!", "Can't create the object!"},
    {"Невозможно получить объект ", "Can't get the object "},
    {"Невозможно получить информацию из библиотеки типов ", "Can't get information from the type library "},
    {"Не загружена библиотека типов", "The type library is not loaded"},
    {"Интерфейс не поддерживается!", "The interface is not supported!"},
    {"Слишком много параметров в действии ", "Too many parameters in the action "},
    {"Не указано имя действия!", "The action's name is not given!"},
    {"Неправильный параметр действия Объект()", "Wrong parameter of OBJECT()"},
    {"Неправильный параметр действия Библиотека()", "Wrong parameter of LIBRARY()"},
    {"Невозможно создать Объект!", "Can't create the OBJECT!"},
};

// The table in the interpreter's code page, made once.
const std::vector<std::pair<std::string, std::string>>& messages() {
    // A local static is built on the first call and not at program start, so cp is not needed
    // while other files' globals are still being initialised. The language guarantees that this
    // happens once even if several threads arrive together. Later calls cost only a check.
    static const std::vector<std::pair<std::string, std::string>> table = [] {
        std::vector<std::pair<std::string, std::string>> t;
        // Converting the Russian side here means an incoming message can be compared as it is,
        // without being converted for every lookup. In UTF-8 a Cyrillic letter takes two bytes and
        // in code page 1251 one, so unconverted rows would not match. Each pair holds its own
        // strings, independent of the literals.
        for (const MessagePair& m : kMessages) t.emplace_back(cp(m.russian), m.english);
        return t;
    }();
    // Returned by reference to const: englishMessage keeps a pointer to a row while it searches,
    // and that pointer stays good because the finished vector is not changed again.
    return table;
}

// Decides whether a row may match only the start of a message. Without this rule the row "Ошибка"
// would also catch a longer text such as "Ошибка чтения" and turn it into "Error чтения"; as it
// has no final space, it matches only when it is the entire text. The test for empty comes first
// because back() on an empty string is undefined.
bool isBeginning(const std::string& russian) { return !russian.empty() && russian.back() == ' '; }

}  // namespace

// Expects a text already in the interpreter's code page and returns its English form. The search
// has three outcomes: an exact row gives its English text at once, otherwise the longest matching
// beginning is replaced and the rest kept, and with no match the text comes back unchanged. An
// unknown message, or an empty one, is therefore shown as it was given and is not lost.
std::string englishMessage(const std::string& text) {
    // Null until some beginning matches. It points into the static table, so remembering a
    // candidate copies no strings.
    const std::pair<std::string, std::string>* best = nullptr;
    // A matching beginning does not end the loop, because a later row may be an exact match or a
    // longer beginning. Stopping early would make the result depend on the order of the rows.
    for (const auto& m : messages()) {
        bool whole = m.first == text;
        // No separate length check is needed: if the text is shorter than the row, compare takes
        // only the characters that are there and finds them unequal. The comparison is by bytes,
        // so a difference in letter case is a mismatch.
        bool beginning = isBeginning(m.first) && text.compare(0, m.first.size(), m.first) == 0;
        // An exact match wins over any beginning found so far. "Недопустимая функция!" ends here,
        // while the same words followed by a space and a name miss this row and are matched by the
        // row that ends with a space.
        if (whole) return m.second;
        // The longest beginning is the most specific one, so if one row's text is itself the start
        // of another's, the message gets the wording of the longer row and no Russian words are
        // left over from it.
        if (beginning && (!best || m.first.size() > best->first.size())) best = &m;
    }
    // Only the fixed part is replaced; what follows comes from the running program, such as a
    // name, a number or a path, and must stay as it is. "Нет элемента дерева с номером 7" matches
    // the row up to and including its last space, the remainder is "7", and the result is "No tree
    // item has the number 7". Any further Russian words in the remainder are kept too.
    return best ? best->second + text.substr(best->first.size()) : text;
}

// The switch to use for text shown to the user: opAssign, for example, passes "Ошибка" and gets
// "Error" in an English program. Passing a text through twice does no harm, because each row's
// Russian side contains Cyrillic letters and the English replacements contain none, so a
// translated beginning matches no row the second time.
std::string inProgramLanguage(const std::string& text) {
    // The mode is read at each call, so a change of language applies from the next message on, but
    // not to texts already returned. In any mode other than kEnglish the text is returned without
    // a lookup, and this call does not cause the table to be built.
    return languageMode == kEnglish ? englishMessage(text) : text;
}

}  // namespace tivar
