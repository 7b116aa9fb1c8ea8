// The composition root (see install_library.h): hands the handlers of the
// library and of every module to the core's registration of built-ins, and
// the library's random generator and scrambled texts to start-up.
#include "app/install_library.h"
#include "automation/object_module.h"
#include "core/loader.h"
#include "core/program_image.h"
#include "core/startup.h"
#include "core/symbols.h"
#include "drawing/drawing_module.h"
#include "library/dates.h"
#include "library/files.h"
#include "library/format.h"
#include "library/interaction.h"
#include "library/math.h"
#include "library/program_files.h"
#include "library/scramble.h"
#include "library/texts.h"
#include "modules/controls.h"
#include "modules/dialogs.h"
#include "modules/menus.h"
#include "modules/toolbar.h"
#include "modules/tree.h"
#include "modules/window_module.h"
#include "sheet/sheet_module.h"
#include "system/system_module.h"
#include "table/table_module.h"

namespace tivar {

// Leaves its whole result in the core's shared state: installers are handed over as functions for
// the core to call, while the images are installed by a direct call and two hook variables are
// assigned. It returns nothing and reports nothing. The entry points therefore call it before
// runInterpreter, and the native runner also before listing a program for --dump, so that both
// work with the same set of handlers.
void installLibrary() {
    addHandlerInstaller(installMathHandlers);
    addHandlerInstaller(installTextHandlers);
    addHandlerInstaller(installDateHandlers);
    addHandlerInstaller(installFormatHandlers);
    addHandlerInstaller(installFileHandlers);
    addHandlerInstaller(installInteractionHandlers);
    addHandlerInstaller(installProgramFileHandlers);
    addHandlerInstaller(installTableModule);
    addHandlerInstaller(installWindowModules);
    addHandlerInstaller(installControlModules);
    addHandlerInstaller(installDialogModules);
    addHandlerInstaller(installMenuModules);
    addHandlerInstaller(installToolbarModule);
    addHandlerInstaller(installTreeModule);
    addHandlerInstaller(installSystemModule);
    addHandlerInstaller(installDrawingModule);
    addHandlerInstaller(installSheetModule);
    addHandlerInstaller(installAutomationModule);
    // A plain assignment, so whatever the hook held before is replaced.
    seedRandomGenerator = seedRandom;
    installProgramImages();
    // Rewrites the caller's string in place and answers true whatever unscrambleText gives, so no
    // failure is ever told through this hook. The lambda captures nothing and so depends on
    // nothing local to this function.
    restoreScrambledText = [](std::string& text) {
        text = unscrambleText(text);
        return true;
    };
}

}  // namespace tivar
