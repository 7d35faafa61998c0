// trackgen: lays the game's tracks over their music (tools/trackgen/catalogue.json and tracks/*.json,
// with the beat grids in assets/Music) and writes assets/Levels, or checks that the committed files
// match a fresh generation.
#include <iostream>
#include <string>

#include "trackgen/gen/TrackgenJob.h"

namespace {

// The stream is a parameter because requested help goes to stdout, while a bad command line sends
// the same text to stderr.
void Usage(std::ostream& out) {
    out << "usage: trackgen [--root DIR] [--check] [--quiet]\n"
           "  Generates assets/Levels/<name>.json for every track of tools/trackgen/catalogue.json\n"
           "  and assets/Levels/LevelsCollection.json, under the repository root.\n"
           "  --root DIR  repository root (default: the source tree this tool was built from)\n"
           "  --check     generate in memory and compare with the files on disk; exit 1 on any difference\n"
           "  --quiet     no progress lines\n";
}

}  // namespace

// Returns 0 when the run reports no problems, 1 when it reports at least one in either mode, and 2
// for a bad argument, which stops before anything is generated.
int main(int argc, char** argv) {
    using namespace sb::trackgen;
    std::filesystem::path root = SKYBEAT_SOURCE_DIR;
    TrackgenMode mode = TrackgenMode::Write;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // With --root as the last argument the bounds test fails, so it drops through to the
        // unknown argument branch and exits with 2.
        if (arg == "--root" && i + 1 < argc) {
            // The increment consumes the directory so the loop does not parse it as an option.
            root = argv[++i];
        } else if (arg == "--check") {
            mode = TrackgenMode::Check;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else {
            std::cerr << "trackgen: unknown argument " << arg << "\n";
            Usage(std::cerr);
            return 2;
        }
    }
    const TrackgenResult result =
        RunTrackgen(TrackgenPaths::UnderRoot(root), mode, quiet ? nullptr : &std::cout);
    // Problems are printed even with --quiet, which silences only stdout.
    for (const std::string& problem : result.problems)
        std::cerr << "trackgen: " << problem << "\n";
    // The count covers everything generated, including files whose text had not changed.
    if (!quiet)
        std::cout << (mode == TrackgenMode::Check ? "checked " : "generated ") << result.files.size()
                  << " files\n";
    return result.Ok() ? 0 : 1;
}
