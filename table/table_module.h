// The data table module ("ТАБЛИЦА" / "TABLE", module type mt::kTable): its record
// maker and its member dispatcher.
#pragma once
#include "core/symbols.h"
#include "table/data_table.h"

namespace tivar {

// Registers the dispatcher and the record maker of the data table module, and lets go
// of the tables of an earlier program (their held files too).
void installTableModule(OperationHandler* table, ModuleDispatcher* dispatchers);

// The dispatcher: the member named by currentMember of the table of
// currentInstance. Members are compared without regard to case with the
// words of the language in force ("ПОЛЬЗОВАТЕЛЬ", "БЛОКИРОВАТЬ" and
// "РАЗБЛОКИРОВАТЬ" in both languages), before the column names.
int dispatchTable();

// "Загрузить": appends the rows of `other` (columns matched by position).
int tableLoadFrom(DataTable& t, DataTable& other);

}  // namespace tivar
