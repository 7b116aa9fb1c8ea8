// The spreadsheet's files: sheet files read in grid mode ("Открыть"), plain
// texts read and written in TextMode ("Открыть", "СОХРАНИТЬ"), and the
// export file for an outside spreadsheet application ("Экспорт").
#pragma once
#include <string>

#include "sheet/sheet_record.h"
#include "table/data_table.h"

namespace tivar {

// Reads a sheet file into the grid: one record per cell after a first
// record that is not read, the last record giving rows and columns, sizes
// in twips. A member's result code: 3 (TextResult = the file name), 2 with
// the number 0 for a file without records, -1 after a report.
int openSheetFile(SheetRecord& s, const std::string& path);
// The same from a table already read (`path` names it in reports).
int loadSheetTable(SheetRecord& s, DataTable& t, const std::string& path);
// Reads a text file as the TextMode lines (every line kept whole). Result
// code: 1, or -1 after a report.
int openTextFile(SheetRecord& s, const std::string& path);
// Writes the TextMode lines, each followed by CR LF, through a new file that
// then replaces `path` (a failed write leaves the old file as it was).
// Result code: 2 with the number 1, 1 when there is nothing to write, -1
// after a report.
int saveTextFile(SheetRecord& s, const std::string& path);

// The export: the 27-column data file "t5file.u" (in the folder TIVAR of the
// system folder, or in the temporary folder when that cannot be written)
// and the script "tivar-excel.vbs" of that folder opened with its path.
// `dataPath` receives the path written (empty when none could be).
int exportSheet(SheetRecord& s, std::string* dataPath = nullptr);
// The export file's text (header and rows × columns records, CR LF).
std::string exportText(const SheetRecord& s);

}  // namespace tivar
