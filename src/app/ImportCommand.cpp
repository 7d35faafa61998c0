/*
 * Turns the command line's import options into a request, runs the importer with logging diverted,
 * and reports the result as one line and an exit code.
 */
#include "app/ImportCommand.h"

#include <string>
#include <vector>

#include "import/TrackImporter.h"
#include "platform/core/Log.h"

namespace sb {

int RunImport(const CommandLine& options, std::ostream& out, std::ostream& err) {
    import::ImportRequest request;
    request.file = options.importFile;
    request.dataDir = options.dataDir;
    // Any text other than "Easy" or "Hard" becomes Normal.
    request.difficulty = options.importDifficulty == "Easy"   ? SongDifficulty::Easy
                         : options.importDifficulty == "Hard" ? SongDifficulty::Hard
                                                              : SongDifficulty::Normal;
    request.name = options.importName;
    // The decoder's own log lines say the same as the refusal: the player sees one line.
    std::vector<std::string> logged;
    Log::Sink previous =
        Log::SetSink([&logged](LogLevel, std::string_view line) { logged.emplace_back(line); });
    const import::ImportResult result = import::ImportTrack(request);
    // The temporary sink holds a reference to the local `logged`, so the previous one must be back
    // before this function returns.
    Log::SetSink(std::move(previous));
    (result.ok ? out : err) << result.line << "\n";
    return result.ok ? 0 : 1;
}

}  // namespace sb
