// `--import` in the browser build: the page has no files of the player's to read and the analysis
// library (aubio) is not built for WebAssembly, so the command says so and fails.
#include <ostream>

#include "app/ImportCommand.h"

namespace sb {

int RunImport(const CommandLine&, std::ostream&, std::ostream& err) {
    err << "skybeat: --import is not available in the browser build\n";
    return 1;
}

}  // namespace sb
