// skybeat: reads the command line, builds the world with its engine services, registers the game's
// scenes and runs the frame loop on the chosen backend (a window when there is a display, else headless).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/ImportCommand.h"
#include "app/Program.h"
#include "content/AssetValidator.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A track's decoded music (tens of MB) is allocated when the track loads and freed when the next one
    // does. glibc raises its mmap threshold after the first such free and then serves the next track's
    // buffer from the heap, which keeps the freed space: a fixed threshold hands every music buffer back
    // to the system, so resident memory stays at one track's music however many tracks are played.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    sb::CommandLineResult parsed = sb::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "skybeat: %s\n", parsed.error.c_str());
        return 2;
    }
    sb::CommandLine options = *parsed.options;
    if (options.help) {
        std::fputs(sb::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("skybeat %s\n", SKYBEAT_VERSION);
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = sb::DefaultDataDir();
    if (options.assetsDir.empty()) options.assetsDir = sb::DefaultAssetsDir(argv[0]);
    if (!options.importFile.empty()) return sb::RunImport(options, std::cout, std::cerr);
    if (options.validateAssets) {
        int problems = sb::ValidateAssets(options.assetsDir, std::cout);
        std::printf("%s: %d problem%s\n", options.assetsDir.c_str(), problems, problems == 1 ? "" : "s");
        return problems == 0 ? 0 : 1;
    }
    return sb::RunProgram(options);
}
