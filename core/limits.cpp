// Reports of the interpreter's fixed limits (see limits.h).
#include "core/limits.h"

#include <set>

#include "codepage/cp1251.h"
#include "core/errors.h"

namespace tivar {
namespace {
// Holds the table names as inProgramLanguage returned them, without the limit.
std::set<std::string> reported;
}

int reportTableFull(const char* table, unsigned long long limit) {
    std::string detail = inProgramLanguage(cp(table));
    // A repeated name fails to insert, so a second call is silent even with another limit.
    if (!reported.insert(detail).second) return rc::kNone;
    return reportErrorWithDetail(5,
                                 detail + inProgramLanguage(cp(" заполнена (не более ")) + std::to_string(limit) + ")");
}

// buildProgram calls this before it refills the tables.
void resetTableFullReports() { reported.clear(); }

}  // namespace tivar
