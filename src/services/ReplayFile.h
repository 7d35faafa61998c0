// One recorded session up to the end of a run, as stored in <data folder>/replays/: what the session
// started from (the seed, the local date, the files of the data folder the game reads at start), the
// run's track (GUID, name and a digest of its data), skin and output offset, the clock it ran on, the
// input of every frame (ReplayInput), the state hash after every 60th frame and after the last one, and
// the ghost path (where the ball was along the music); on the window's clock also every frame's step and
// what the run's clock gave that frame (the sound card's timing, which a playback cannot reproduce). A
// session replays from its first frame, so a run that was not the session's first carries the runs
// before it. Files of version 1 carry no clock frames and are read as before.
//
// The file: "SBREPLAY", a 32-bit version, a summary (track GUID and name, outcome, score), the other
// fields in order (little-endian), and a 64-bit FNV-1a checksum of everything before it. ReadReplay refuses
// anything that is not exactly that (a damaged, truncated, future-version or hostile file) with one line, and
// allocates only for what the bytes hold: every count is checked against the bytes left before it is looped
// over.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicClockFrame.h"
#include "platform/sdk/AdSimulator.h"

namespace sb {

class LevelDataset;

enum class ReplayClock : uint8_t {
    Virtual = 0,  // a fixed step every frame (headless): plays back frame-exact
    Device = 1,   // the window's clock: every frame's step is recorded
};

struct GhostSample {
    float musicSeconds = 0;  // where the run stood on its music
    float x = 0, y = 0;      // the ball's world position (it stays at z 0)
};

struct Replay {
    static constexpr uint32_t kVersion = 2;
    static constexpr uint32_t kFirstVersionWithClockFrames = 2;
    static constexpr size_t kClockFrameBytes = 9;
    // The longest run time one frame may carry (a frame of the world is at most a second; a run that
    // steps forward to meet its music takes less than that again).
    static constexpr float kMaxClockFrameSeconds = 2;
    static constexpr std::string_view kMagic = "SBREPLAY";
    static constexpr uintmax_t kMaxFileBytes = 32u << 20;
    static constexpr int64_t kMaxFrames = int64_t(60) * 60 * 60 * 4;  // four hours at 60 frames a second
    static constexpr int64_t kHashEvery = 60;                         // frames between two kept hashes
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr size_t kMaxStartFileBytes = 4u << 20;

    // The data folder's files a session reads at start and a playback restores.
    struct StartFile {
        std::string name;  // one of kStartFileNames
        std::string bytes;
    };
    static const std::vector<std::string_view>& StartFileNames();

    uint64_t seed = 0;
    std::string localDate;  // "dd/MM/yyyy HH:mm:ss" when the session started
    std::vector<StartFile> startFiles;
    std::string trackGuid;
    std::string trackName;
    uint64_t trackDigest = 0;
    std::string skin;
    int32_t offsetMs = 0;         // the output offset the run was played with
    int32_t sessionOffsetMs = 0;  // ... and the one the session started with (a playback starts so)
    bool won = false;
    bool continued = false;  // the lose screen's paid continue was taken
    int32_t score = 0;
    ReplayClock clock = ReplayClock::Virtual;
    AdsMode ads = AdsMode::Ok;         // how the advert simulator behaved
    bool desktopAdverts = false;       // ... and its timing: the window's adverts take their time
    double frameSeconds = 1.0 / 60.0;  // Virtual: the step of every frame
    struct StepRun {
        uint32_t frames = 0;
        float seconds = 0;
    };
    std::vector<StepRun> steps;  // Device: every frame's step (frames 1..lastFrame), as runs
    // Device: the run's clock in every frame (frames 1..lastFrame); empty in a version 1 file.
    std::vector<MusicClockFrame> clockFrames;
    int64_t runStartFrame = 0;  // the frame the run started in
    int64_t lastFrame = 0;      // the frame the run ended in: the replay's last
    int32_t inputEvents = 0;
    std::string inputStream;         // ReplayInput's stream
    std::vector<uint64_t> hashes;    // after frames 60, 120, ... up to lastFrame
    uint64_t finalHash = 0;          // after lastFrame
    std::vector<GhostSample> ghost;  // the run's ball, in rising music time
};

// Writes a replay's bytes in order through one fixed buffer, taking the checksum as they pass, so a
// replay whose frame steps and input come from elsewhere (the recorder's journals) is never whole in
// memory. The calls follow the file's order: Head, the step runs (Steps, 8 bytes each: frames then
// seconds), Clock with the count of clock frames, the frames (ClockBytes, kClockFrameBytes each: the
// run's seconds, the music's, flags), Input with the stream's size, the stream's bytes (InputBytes), Tail.
class ReplayWriter {
public:
    using Sink = std::function<bool(std::string_view)>;
    static constexpr size_t kBufferBytes = 64 * 1024;

    explicit ReplayWriter(Sink out);
    // Everything up to the run's last frame, and the count of step runs that follow.
    void Head(const Replay& replay, uint32_t stepRuns);
    void Steps(std::string_view encodedRuns);
    void Clock(uint32_t frames);
    void ClockBytes(std::string_view encodedFrames);
    void Input(int32_t events, uint32_t streamBytes);
    void InputBytes(std::string_view stream);
    // The state hashes, the final hash, the ghost and the checksum. False when a write failed.
    bool Tail(const Replay& replay);
    // False once the sink refused a piece (what follows is not written).
    bool Ok() const { return ok_; }

private:
    void Raw(std::string_view bytes);
    void Spill();

    Sink out_;
    std::string buffer_;
    uint64_t checksum_;
    bool ok_ = true;
};

// One step run as ReplayWriter::Steps takes it, and one clock frame as ClockBytes takes it.
void EncodeStepRun(const Replay::StepRun& run, std::string& out);
void EncodeClockFrame(const MusicClockFrame& frame, std::string& out);

// The file's bytes.
std::string EncodeReplay(const Replay& replay);
// Writes the same bytes through `out` in pieces. False when `out` refused one.
bool WriteReplay(const Replay& replay, const ReplayWriter::Sink& out);
// Rewrites the trailing checksum of `bytes` (tests make hostile files that pass it).
void SealReplayBytes(std::string& bytes);

struct ReplayReadResult {
    std::optional<Replay> replay;
    std::string error;         // one line when replay is empty
    uint64_t inputOffset = 0;  // where the input stream starts in the bytes (a playback reads it there)
};
ReplayReadResult ReadReplay(std::string_view bytes);
// Reads at most Replay::kMaxFileBytes; a larger file is refused unread.
ReplayReadResult ReadReplayFile(const std::filesystem::path& path);
// Only the summary at the file's start (track GUID and name, won, continued, score), unchecked beyond
// it: how the replays folder sorts its files without reading them whole. Empty when it is no replay.
std::optional<Replay> ReadReplaySummary(const std::filesystem::path& path);

// The summary and the ghost path of a replay file, read in pieces through one fixed buffer (the
// checksum checked over the whole file first), the start files, steps, input and hashes skipped: what
// the ghost of a long session's run costs to load is its path, not its file. A file that is no sound
// replay gives nothing, with `error` set.
std::optional<Replay> ReadReplayGhost(const std::filesystem::path& path, std::string& error);

// A digest of a track's data (everything its asset stores): a track edited since a recording differs.
uint64_t TrackDigest(const LevelDataset& track);

}  // namespace sb
