// The TableFile: a CP1251 text, line 1 the column names, every further line
// a row, fields separated by TAB, every line ended by CR LF. Loading from a
// file or a text, saving in place or to a new file, and holding a file
// without sharing (the locking members).
//
// A save never leaves a half-written file: the new text is written beside
// the file and takes its place in one step; a failure is reported and
// leaves the file as it was.
#pragma once
#include <string>

#include "table/data_table.h"

namespace tivar {

// TableOpen: loads the file (read, shared with other readers and writers).
// Returns rc::kInstanceNumber, or rc::kNone after a report (error 21: missing, held by someone else,
// or empty).
int tableOpen(DataTable& t, const std::string& path);
// TableFromText: the same load from a text; 1, or 0 for an empty text.
int tableFromText(DataTable& t, const std::string& text);
// TableSave: writes the text to `path` (without an argument, or "" or "0":
// the table's fileName). A table loaded from that file writes it in place
// (through the held file when it holds it); any other creates the file.
// Returns rc::kText (TextResult = the path), or rc::kNumber with the number 0 after a report.
int tableSave(DataTable& t, const std::string& path, bool hasArgument);
// "БЛОКИРОВАТЬ": loads the file and keeps it open without sharing.
// Returns rc::kInstanceNumber, or rc::kNone after a report.
int tableLock(DataTable& t, const std::string& path);
// "РАЗБЛОКИРОВАТЬ": writes the text into the held file, releases it and
// resets the table. Returns rc::kText (TextResult = fileName), or rc::kNumber with the number 0
// after a report.
int tableUnlock(DataTable& t);

}  // namespace tivar
