/*
 * Reads the program's arguments into one settings record, or into an error message at the first
 * argument that does not fit. Values are checked as they are met, while rules between options wait
 * until all arguments have been read, so their order does not matter. The same code holds the help
 * text and works out the default folders for saved data and assets. Parsing touches no files; only
 * the folder defaults look at the environment or the disk.
 */
#include "app/CommandLine.h"

#include "platform/audio/MusicClock.h"
#include "platform/prefs/DataDirectory.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace sb {
namespace {

// The whole text must be the number: "12x" stops at the x and fails, and so do a leading space, a
// leading plus and a value too large for T. On such a failure `out` may already have been written
// (12 in this case), so callers must not use it after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// Splits at the first x, so "720x1280" gives 720 and 1280, while "720x1280x2" fails because
// "1280x2" is not a whole number. Each side must lie between 64 and 16384.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

// When an option is repeated the last value wins. --help and --version only set flags, so a bad
// option after them still makes the parse fail.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    bool difficultyGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it again as an option: "--track --json" makes "--json" the GUID. It returns
        // false, leaving `out` alone, when nothing follows.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // An error result carries no settings at all, so the values read before the bad argument
        // are dropped with it.
        auto fail = [&](const std::string& what) { return CommandLineResult{std::nullopt, what}; };
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--autoplay") {
            // Options are compared as whole strings, so --autoplay=human needs its own branch and
            // another word after the equals sign ends up as an unknown option.
            c.autoplay = true;
        } else if (a == "--autoplay=human") {
            c.autoplay = true;
            c.autoplayHuman = true;
        } else if (a == "--json") {
            c.json = true;
        } else if (a == "--track") {
            // An empty GUID is refused because the check after the loop takes an empty track to
            // mean that none was given.
            if (!value(c.track) || c.track.empty()) return fail("--track needs a track GUID");
        } else if (a == "--track-index") {
            if (!value(v)) return fail("--track-index needs a track number (1 for the first track)");
            // Numbers below 1 are refused, which lets the check after the loop treat an index
            // above 0 as given.
            if (!ParseNumber(v, c.trackIndex) || c.trackIndex < 1)
                return fail("--track-index: not a track number (1 for the first track): '" + v + "'");
        } else if (a == "--runs") {
            if (!value(v)) return fail("--runs needs a number of runs");
            if (!ParseNumber(v, c.runs) || c.runs < 1 || c.runs > 100000)
                return fail("--runs: not a number of runs between 1 and 100000: '" + v + "'");
        } else if (a == "--validate-assets") {
            c.validateAssets = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--cheats") {
            c.cheats = true;
        } else if (a == "--cheats-open") {
            // An open panel needs the cheats themselves, so this option works without --cheats
            // beside it.
            c.cheats = true;
            c.cheatsOpen = true;
        } else if (a == "--sdk-log") {
            c.sdkLog = true;
        } else if (a == "--open-screen") {
            if (!value(c.openScreen) || c.openScreen.empty()) return fail("--open-screen needs a screen key");
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseNumber(v, c.frames) || c.frames < 0)
                return fail("--frames: not a frame count: '" + v + "'");
        } else if (a == "--data-dir") {
            if (!value(c.dataDir) || c.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(c.assetsDir) || c.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            if (!ParseNumber(v, c.seed)) return fail("--seed: not a non-negative integer: '" + v + "'");
            // Any seed that parses is valid, 0 included, so a separate flag records that one was
            // given.
            c.seedGiven = true;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size like 720x1280");
            if (!ParseSize(v, c.windowWidth, c.windowHeight))
                return fail("--window: not a size like 720x1280: '" + v + "'");
        } else if (a == "--audio-buffer") {
            if (!value(v)) return fail("--audio-buffer needs a number of samples");
            if (!ParseNumber(v, c.audioBuffer) || c.audioBuffer < 64 || c.audioBuffer > 16384)
                return fail("--audio-buffer: not a sample count between 64 and 16384: '" + v + "'");
        } else if (a == "--audio-offset") {
            if (!value(v)) return fail("--audio-offset needs a number of milliseconds");
            int ms = 0;
            constexpr int kMax = MusicClock::kMaxOffsetMilliseconds;
            // The number parser takes a minus but no plus, so one leading plus is removed here:
            // "+40" is read as 40.
            const bool plus = !v.empty() && v[0] == '+';
            const std::string digits = plus ? v.substr(1) : v;
            // With its plus removed, "+-40" would pass as -40, so a minus straight after the plus
            // is refused.
            const bool signTwice = plus && !digits.empty() && digits[0] == '-';
            if (signTwice || !ParseNumber(digits, ms) || ms < -kMax || ms > kMax)
                return fail("--audio-offset: not a whole number of milliseconds between -" +
                            std::to_string(kMax) + " and " + std::to_string(kMax) + ": '" + v + "'");
            c.audioOffsetMs = ms;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot) || c.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--after") {
            if (!value(v)) return fail("--after needs a number of seconds");
            char* end = nullptr;
            c.screenshotAfter = std::strtod(v.c_str(), &end);
            // For text without a number, strtod leaves `end` at its start, so "abc" fails on the
            // leftover. Empty text has no leftover and needs its own test. The negated comparison
            // also refuses "nan", for which every ordering test is false, and "inf" fails the
            // upper limit.
            if (v.empty() || *end != '\0' || !(c.screenshotAfter >= 0) || c.screenshotAfter > 3600)
                return fail("--after: not a number of seconds: '" + v + "'");
        } else if (a == "--ads") {
            if (!value(v)) return fail("--ads needs ok, fail or none");
            auto mode = ParseAdsMode(v);
            if (!mode) return fail("--ads: expected ok, fail or none: '" + v + "'");
            c.ads = *mode;
        } else if (a == "--import") {
            if (!value(c.importFile) || c.importFile.empty()) return fail("--import needs an audio file");
        } else if (a == "--difficulty") {
            if (!value(v)) return fail("--difficulty needs Easy, Normal or Hard");
            // Case matters: "easy" is refused.
            if (v != "Easy" && v != "Normal" && v != "Hard")
                return fail("--difficulty: expected Easy, Normal or Hard: '" + v + "'");
            c.importDifficulty = v;
            // Remembered apart from the value, so that "--difficulty Normal" without --import is
            // still refused even though Normal is the default.
            difficultyGiven = true;
        } else if (a == "--name") {
            if (!value(c.importName) || c.importName.empty()) return fail("--name needs a track name");
        } else {
            // Bare words land here too, since the program takes no positional arguments.
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop, so the clash is found whichever of the two comes first.
    if (!c.track.empty() && c.trackIndex > 0)
        return {std::nullopt, "--track and --track-index: give one of them"};
    if ((difficultyGiven || !c.importName.empty()) && c.importFile.empty())
        return {std::nullopt, "--difficulty and --name go with --import FILE"};
    return {c, ""};
}

// The defaults and limits in this text are typed by hand. The parser takes the audio offset's
// range from MusicClock::kMaxOffsetMilliseconds, so a change there needs the -300..300 here
// changed as well.
std::string CommandLineHelp() {
    return "Usage: skybeat [options]\n"
           "A rhythm game: a ball hops along platforms in time with the music; drag to steer.\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --version            print the version and exit\n"
           "  --headless           run without a window or sound device, on a virtual clock\n"
           "  --autoplay[=human]   let the built-in bot play (headless runs print a run summary);\n"
           "                       =human aims with a reaction time and noise seeded by --seed\n"
           "  --track GUID         play this track first (as if picked in the tracks list)\n"
           "  --track-index N      the same for the N-th track of the tracks list, counted from 1\n"
           "  --runs N             runs the bot plays before the program ends (default 1)\n"
           "  --json               print each run as one JSON object per line\n"
           "  --frames N           stop after N frames\n"
           "  --data-dir DIR       where progress is saved (default $XDG_DATA_HOME/skybeat)\n"
           "  --assets DIR         the game's assets folder (default: the repository's assets/)\n"
           "  --seed N             seed for the random numbers (default: from the clock)\n"
           "  --window WxH         window size (default: the last one, else the largest 9:16 that fits)\n"
           "  --fullscreen         open full screen\n"
           "  --audio-buffer N     audio device buffer in samples (default 512)\n"
           "  --audio-offset MS    the sound reaches you MS milliseconds late (-300..300; default: the\n"
           "                       stored offset, else 0); shifts the run against the music\n"
           "  --screenshot FILE    save a frame as PNG and exit (with --after SECONDS, default 1)\n"
           "  --ads MODE           adverts: ok (default), fail (every display fails), none (never ready)\n"
           "  --sdk-log            print the SDK toolkit's messages (start-up steps, adverts, misuse)\n"
           "  --import FILE        make a track of a song (WAV, FLAC, Ogg, Opus, MP3) in the data folder,\n"
           "                       print its name, BPM, platforms and length, and exit\n"
           "  --difficulty D       with --import: Easy, Normal (default) or Hard\n"
           "  --name NAME          with --import: the track's name (default: the file's name)\n"
           "  --validate-assets    check every asset, print one line per problem, exit non-zero on any\n"
           "  --cheats             developer build: put the cheat panel over the game\n"
           "  --cheats-open        the same, with the panel open at start\n"
           "  --open-screen KEY    developer preview: show screen KEY (MainMenu, Ingame, PauseScreen,\n"
           "                       Lose, Win, Shop, Tracks, 7Days, Lucky, Character, Calibration,\n"
           "                       Roulette, Kit; Settings: the menu with its settings open) once\n"
           "                       the level scene is up\n";
}

// The fallback is relative, so it depends on the folder the program is started from.
std::string DefaultDataDir() {
    if (auto dir = DataDirectory::Default()) return dir->string();
    return "./skybeat-data";  // neither XDG_DATA_HOME nor HOME is an absolute path
}

// Tries folders from the installed layout to the development one and returns the first that
// exists. A program at /opt/bin/skybeat looks in /opt/share/skybeat/assets, then in
// /opt/bin/assets.
std::string DefaultAssetsDir(const std::string& programPath) {
    namespace fs = std::filesystem;
    // With an error code passed in, the filesystem calls report failure instead of throwing, and a
    // folder that cannot be examined counts as absent.
    std::error_code ec;
    // Links in the path are resolved, so a program started through a symlink looks beside its real
    // location.
    fs::path exe = fs::weakly_canonical(fs::path(programPath), ec);
    for (const fs::path& candidate :
         {exe.parent_path() / "../share/skybeat/assets", exe.parent_path() / "assets"}) {
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
#ifdef SKYBEAT_SOURCE_ASSETS
    // A path fixed when the program is built, tried after the folders near the program so that
    // installed assets win.
    if (fs::is_directory(SKYBEAT_SOURCE_ASSETS, ec)) return SKYBEAT_SOURCE_ASSETS;
#endif
    // Returned without a check, so the folder may not exist and the caller has to cope with that.
    return "assets";
}

}  // namespace sb
