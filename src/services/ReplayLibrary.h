// The replays folder of the data folder ("replays/"): every finished run is saved there as
// "run-<number>.sbreplay" (numbers rise with every save), written owner-only in pieces to a temporary
// file beside it that is flushed and renamed into place only once whole: a crash leaves the temporary
// file (never listed as a replay, removed by a later save), not a replay cut short. After each save the
// folder is trimmed: the 20 newest replays are kept, and so is the best run of each track (a won run beats a
// lost one, then the higher score, then the earlier run); every other replay is removed. Files of other names
// are left alone; a replay whose summary cannot be read counts for no track's best. Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/ReplayFile.h"

namespace sb {

class ReplayLibrary {
public:
    static constexpr std::string_view kFolder = "replays";
    static constexpr std::string_view kExtension = ".sbreplay";
    static constexpr int kKeepNewest = 20;

    explicit ReplayLibrary(const std::filesystem::path& dataDirectory);

    const std::filesystem::path& Folder() const { return folder_; }
    // Saves `replay` as the next number and trims the folder. The saved path, or empty with `error` set.
    std::filesystem::path Save(const Replay& replay, std::string& error);
    // The same for a replay that `write` writes in pieces through the sink it is handed (false: it
    // could not be made, nothing is saved).
    using WriteFn = std::function<bool(const ReplayWriter::Sink&)>;
    std::filesystem::path Save(const WriteFn& write, std::string& error);
    // Removes what the keeping rule does not keep; returns how many were removed.
    int Trim();
    // Removes the temporary files of saves cut short (a crash); returns how many. Save calls it once its
    // own file is in place (one session writes the folder at a time).
    int RemoveLeftovers();
    // The best run of the track, if a readable replay of it is kept: its summary and ghost path only
    // (ReadReplayGhost), not its input.
    std::optional<Replay> BestOf(const std::string& trackGuid) const;

    struct Entry {
        int64_t number = 0;
        std::filesystem::path path;
        bool readable = false;
        std::string trackGuid;
        bool won = false;
        int32_t score = 0;
    };
    // The replays in the folder, oldest first.
    std::vector<Entry> List() const;

private:
    std::filesystem::path folder_;
};

}  // namespace sb
