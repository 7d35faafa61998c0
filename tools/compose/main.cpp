// compose: renders the game's music tracks (Ogg Vorbis plus a beats file each) and sound effects
// from the pattern descriptions under tools/compose/, or checks that the committed files match a
// fresh render.
#include <chrono>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>

#include "compose/synth/ComposeJob.h"
#include "compose/synth/MusicFigures.h"
#include "platform/core/Log.h"

namespace {

void Usage(std::ostream& out) {
    out << "usage: compose [--root DIR] [--check | --figures [--music DIR] [--sounds DIR] [--no-hits]] "
           "[--quiet] [NAME...]\n"
           "  Renders tools/compose/tracks/*.json to assets/Music/<name>.ogg and <name>.beats.json,\n"
           "  and tools/compose/sounds/*.json to assets/Sounds/<name>.wav, under the repository root.\n"
           "  --root DIR  repository root (default: the source tree this tool was built from)\n"
           "  --check     render in memory and compare with the files on disk; exit 1 on any difference\n"
           "  --figures   measure the shipped music (loudness, true peak, band balance, hit decays),\n"
           "              print a Markdown table and exit 1 when a track is outside the figures\n"
           "  --music DIR the music folder --figures measures (default: assets/Music under the root)\n"
           "  --sounds DIR the sounds folder --figures lists (default: assets/Sounds under the root)\n"
           "  --no-hits   --figures measures the files only, not the drums' hits as the synth renders them\n"
           "  --quiet     no progress lines\n"
           "  NAME...     only these descriptions (file names without .json)\n";
}

}  // namespace

// Exit codes: 0 when all went well or help was asked for, 1 when problems were found or there was
// nothing to do, 2 for an option it does not know. Arguments are read left to right, so --help or
// an unknown option ends the run before any rendering or measuring.
int main(int argc, char** argv) {
    using namespace sb::compose;
    std::filesystem::path root = SKYBEAT_SOURCE_DIR;
    ComposeOptions options;
    options.progress = &std::cout;
    bool figures = false, hits = true;
    std::filesystem::path music, sounds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value matches only when another argument follows. As the last
        // argument, --root falls through to the dash test below and ends with exit code 2.
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--check") {
            options.mode = ComposeMode::Check;
        } else if (arg == "--figures") {
            figures = true;
        } else if (arg == "--no-hits") {
            hits = false;
        } else if (arg == "--music" && i + 1 < argc) {
            music = argv[++i];
        } else if (arg == "--sounds" && i + 1 < argc) {
            sounds = argv[++i];
        } else if (arg == "--quiet") {
            // A null stream is the quiet signal; everything that prints progress tests the pointer
            // first. Problems still go out, since they do not use this stream.
            options.progress = nullptr;
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "compose: unknown option " << arg << "\n";
            Usage(std::cerr);
            return 2;
        } else {
            // Kept as typed and later compared with the file name without its extension, so
            // "intro" selects intro.json and "intro.json" selects nothing.
            options.only.push_back(arg);
        }
    }
    // Measuring returns before RunCompose, so --figures takes precedence over --check when both
    // are given, and no music or sound file is written here.
    if (figures) {
        ComposePaths paths = ComposePaths::UnderRoot(root);
        if (!music.empty()) paths.musicOut = music;
        std::vector<std::string> problems;
        FigureLimits limits;
        limits.measureHits = hits;
        const std::vector<TrackFigures> measured = MeasureShippedMusic(paths, options.only, problems, limits);
        if (options.progress)
            *options.progress << FiguresTable(measured) << "\n"
                              << SoundsTable(sounds.empty() ? paths.soundsOut : sounds);
        for (const std::string& problem : problems)
            std::cerr << "compose: " << problem << "\n";
        // An empty measurement fails even without problems, so a name that matches no track cannot
        // pass as a good result.
        return problems.empty() && !measured.empty() ? 0 : 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const ComposeResult result = RunCompose(ComposePaths::UnderRoot(root), options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& problem : result.problems)
        sb::Log::Error("compose: " + problem);
    // In check mode the count covers the descriptions that were compared, including those whose
    // files differ; the exit code tells whether they matched.
    if (options.progress) {
        *options.progress << (options.mode == ComposeMode::Check ? "checked " : "rendered ")
                          << result.rendered << " descriptions in " << std::fixed << std::setprecision(2)
                          << seconds << " s\n";
    }
    // Reached when the folders could be listed but no description was selected, for example
    // because of a mistyped NAME. A folder that cannot be listed has already added a problem and
    // ends at the last return instead.
    if (result.rendered == 0 && result.problems.empty()) {
        std::cerr << "compose: nothing to render under " << root.string() << "\n";
        return 1;
    }
    return result.Ok() ? 0 : 1;
}
