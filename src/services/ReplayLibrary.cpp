/*
 * Keeps a folder of numbered replay files, where a higher number means a later save. Save picks
 * the next number from List, writes the file through AtomicFileWriter, then clears what
 * interrupted saves left and trims the folder. Trim and BestOf both work from List's summaries and
 * rank runs with Better, so the run that BestOf tries first is one that Trim keeps. The folder is
 * listed afresh on every call, with no index held in memory.
 */
#include "services/ReplayLibrary.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFileWriter.h"
#include "platform/prefs/DataDirectory.h"

namespace sb {
namespace {

constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kTempInfix = AtomicFileWriter::kTempInfix;

// The number of a "run-<digits>.sbreplay" name, or -1.
int64_t NumberOf(std::string_view name) {
    const std::string_view ext = ReplayLibrary::kExtension;
    // The size check leaves room for at least one digit and keeps prefix and extension from
    // overlapping in the substr below.
    if (name.size() <= kPrefix.size() + ext.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return -1;
    const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - ext.size());
    // Fifteen digits stay far below the int64_t limit, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 15) return -1;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// True when `a` is a better run than `b` (of the same track).
bool Better(const ReplayLibrary::Entry& a, const ReplayLibrary::Entry& b) {
    // A win beats any loss: a won run with 500 points ranks above a lost one with 900. On a full
    // tie the earlier run stays ahead, which also gives the sort in BestOf a definite order.
    if (a.won != b.won) return a.won;
    if (a.score != b.score) return a.score > b.score;
    return a.number < b.number;
}

}  // namespace

ReplayLibrary::ReplayLibrary(const std::filesystem::path& dataDirectory) : folder_(dataDirectory / kFolder) {}

std::vector<ReplayLibrary::Entry> ReplayLibrary::List() const {
    std::vector<Entry> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        Entry e;
        e.number = NumberOf(it->path().filename().string());
        if (e.number < 0 || !it->is_regular_file(ec)) continue;
        e.path = it->path();
        // A file whose summary cannot be read is still listed, with readable false, so Save does
        // not reuse its number and Trim can remove it.
        if (std::optional<Replay> summary = ReadReplaySummary(e.path)) {
            e.readable = true;
            e.trackGuid = summary->trackGuid;
            e.won = summary->won;
            e.score = summary->score;
        }
        out.push_back(std::move(e));
    }
    // Directory order is unspecified, but Save takes the last entry as the highest number and Trim
    // takes the tail as the newest.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return out;
}

std::filesystem::path ReplayLibrary::Save(const Replay& replay, std::string& error) {
    // A replay held in memory goes through the streaming overload, so both share numbering and
    // cleanup.
    return Save([&replay](const ReplayWriter::Sink& out) { return WriteReplay(replay, out); }, error);
}

std::filesystem::path ReplayLibrary::Save(const WriteFn& write, std::string& error) {
    error.clear();
    if (std::string problem = DataDirectory::Ensure(folder_); !problem.empty()) {
        error = problem;
        return {};
    }
    const std::vector<Entry> entries = List();
    // One above the highest number, not the count: with runs 3, 7 and 8 left after trimming, the
    // next is 9.
    const int64_t number = entries.empty() ? 1 : entries.back().number + 1;
    const std::filesystem::path path =
        folder_ / (std::string(kPrefix) + std::to_string(number) + std::string(kExtension));
    if (std::string problem = AtomicFileWriter::WriteWith(path, 0600, write); !problem.empty()) {
        error = problem;
        return {};
    }
    // Runs after the write has finished, because a temporary file still being written has just the
    // kind of name this removes. Neither cleanup step affects the result: the replay is already
    // saved.
    RemoveLeftovers();
    Trim();
    return path;
}

int ReplayLibrary::RemoveLeftovers() {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t infix = name.rfind(kTempInfix);
        // "run-<n>.sbreplay.tmp-XXXXXX": what a save cut short left behind.
        if (infix == std::string::npos || name.size() != infix + kTempInfix.size() + 6) continue;
        // What precedes the infix must itself be a replay's name, so other temporary files in the
        // folder stay.
        const int64_t number = NumberOf(std::string_view(name).substr(0, infix));
        std::error_code removeError;
        if (number >= 0 && std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

// Keeps the newest kKeepNewest files and the best readable run of each track, however old, and
// removes the rest.
int ReplayLibrary::Trim() {
    const std::vector<Entry> entries = List();
    std::vector<bool> keep(entries.size(), false);
    // The comparison avoids unsigned wraparound when there are fewer entries than kKeepNewest;
    // then all are kept.
    for (size_t i = entries.size() > kKeepNewest ? entries.size() - kKeepNewest : 0; i < entries.size(); ++i)
        keep[i] = true;
    std::map<std::string, size_t> best;
    for (size_t i = 0; i < entries.size(); ++i) {
        // An unreadable file cannot be a track's best, so it survives only while it is among the
        // newest.
        if (!entries[i].readable) continue;
        auto [at, fresh] = best.try_emplace(entries[i].trackGuid, i);
        if (!fresh && Better(entries[i], entries[at->second])) at->second = i;
    }
    for (const auto& [guid, i] : best)
        keep[i] = true;
    int removed = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (keep[i]) continue;
        std::error_code ec;
        // A file that is already gone gives false without an error, so it is neither counted nor
        // logged.
        if (std::filesystem::remove(entries[i].path, ec))
            ++removed;
        else if (ec)
            Log::Warning("replays: could not remove " + entries[i].path.string() + ": " + ec.message());
    }
    return removed;
}

std::optional<Replay> ReplayLibrary::BestOf(const std::string& trackGuid) const {
    const std::vector<Entry> entries = List();
    // The best by its summary; one whose whole file turns out damaged is passed over for the next.
    std::vector<const Entry*> ofTrack;
    // The pointers refer into `entries`, which must not change while ofTrack is in use.
    for (const Entry& e : entries)
        if (e.readable && e.trackGuid == trackGuid) ofTrack.push_back(&e);
    std::sort(ofTrack.begin(), ofTrack.end(), [](const Entry* a, const Entry* b) { return Better(*a, *b); });
    std::string error;
    // Files are opened best first and the first sound one ends the search, so usually one file is
    // read. The result carries the summary and the ghost, not the steps or input.
    for (const Entry* e : ofTrack)
        if (std::optional<Replay> read = ReadReplayGhost(e->path, error)) return read;
    return std::nullopt;
}

}  // namespace sb
