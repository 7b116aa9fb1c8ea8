// Where every part of the interpreter is put together: installLibrary()
// registers the handlers of the built-in library, the modules, the data
// table, the sheet, drawing, system and automation with the core, and sets
// the start-up hooks. Both entry points call it before anything runs, and
// so do the tests that run programs in-process (library tivar_install,
// which links every part).
#pragma once

namespace tivar {

void installLibrary();

}  // namespace tivar
