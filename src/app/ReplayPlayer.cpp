/*
 * Plays a recorded session again in a temporary data folder and turns the comparison of state
 * hashes into an exit code. Open loads the replay and keeps a descriptor on it, Attach builds the
 * input cursor over that descriptor and hooks the world's frame start, and the hook then feeds
 * each coming frame its time and input. AfterFrame judges the frame just run and tells the caller
 * when to stop; Finish gives the verdict. Attach relies on what Open left behind, so it may follow
 * only a successful Open.
 */
#include "app/ReplayPlayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "app/AutoplayDriver.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "levels/PlayerCatalogue.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/AtomicFileWriter.h"
#include "toolkit/EncryptionKeySource.h"
#include "ui/screens/LocalDateService.h"

namespace sb {
namespace {

// Pads to 16 digits so that two hashes line up when compared by eye: 255 becomes 00000000000000ff.
// With the terminator that takes 17 of the 20 bytes.
std::string Hex(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// A fresh folder of our own under the system's temporary folder.
std::filesystem::path MakeScratchFolder(std::string& error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "skybeat-replay-XXXXXX").string();
    // mkdtemp replaces the six X in place, which is why the pattern is a writable string, and
    // creates the folder for this user alone.
    if (!::mkdtemp(pattern.data())) {
        error = "no scratch folder could be made under " + base.string();
        // An empty path is the failure signal that Open tests.
        return {};
    }
    return pattern;
}

}  // namespace

// Finish clears world_, so the hook is removed here only when Finish was not reached; it captures
// this and must not outlive the player. Without Finish, the world therefore has to outlive the
// player.
ReplayPlayer::~ReplayPlayer() {
    if (world_) world_->SetFrameStartHook({});
    if (fileFd_ >= 0) ::close(fileFd_);
    if (!scratch_.empty()) {
        std::error_code ec;
        // remove_all deletes symbolic links without following them, so the linked key file and
        // imported tracks stay in the real data folder.
        std::filesystem::remove_all(scratch_, ec);
    }
}

bool ReplayPlayer::Open(const CommandLine& options, std::string& error) {
    file_ = options.replayFile;
    ReplayReadResult read = ReadReplayFile(file_);
    if (!read.replay) {
        error = "replay " + file_ + ": " + read.error;
        return false;
    }
    replay_ = std::move(read.replay);
    // The checked input stays in the file: it is read again from there, piece by piece, as it plays.
    fileFd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    const uint64_t expected = read.inputOffset + replay_->inputStream.size();
    // The file is opened a second time by name, so its size is checked against the end of the
    // input: an offset of 1000 and 500 input bytes need at least 1500. A longer file passes.
    if (fileFd_ < 0 || ::fstat(fileFd_, &st) != 0 || static_cast<uint64_t>(st.st_size) < expected) {
        error = "replay " + file_ + ": cannot be read again (it changed or went away)";
        return false;
    }
    inputOffset_ = read.inputOffset;
    // The size has to be taken before the swap below empties the stream. Swapping with a temporary
    // gives the memory back, where clear() could keep the capacity.
    inputBytes_ = replay_->inputStream.size();
    std::string().swap(replay_->inputStream);
    seed_ = options.seedGiven ? options.seed : replay_->seed;
    scratch_ = MakeScratchFolder(error);
    if (scratch_.empty()) {
        error = "replay " + file_ + ": " + error;
        return false;
    }
    for (const Replay::StartFile& f : replay_->startFiles) {
        // The names were checked against the known starting files when the replay was read.
        if (std::string problem = AtomicFileWriter::Write(scratch_ / f.name, f.bytes, 0600);
            !problem.empty()) {
            error = "replay " + file_ + ": " + problem;
            return false;
        }
    }
    std::error_code ec;
    // The SDK key file stays where it is (a replay never carries it): the scratch folder links to it.
    const std::filesystem::path keys =
        std::filesystem::path(options.dataDir) / EncryptionKeySource::kFileName;
    // The target is made absolute because a relative link would be resolved from the scratch
    // folder. A link that cannot be made is no error here: ec is not looked at afterwards.
    if (!options.dataDir.empty() && std::filesystem::is_regular_file(keys, ec))
        std::filesystem::create_symlink(std::filesystem::absolute(keys, ec),
                                        scratch_ / EncryptionKeySource::kFileName, ec);
    const std::filesystem::path imported = std::filesystem::path(options.dataDir) / PlayerCatalogue::kFolder;
    if (!options.dataDir.empty() && std::filesystem::is_directory(imported, ec))
        std::filesystem::create_directory_symlink(std::filesystem::absolute(imported, ec),
                                                  scratch_ / PlayerCatalogue::kFolder, ec);
    // Starts from the caller's options and overrides what the recording decides. The track,
    // opening screen and cheats are dropped so that the command line cannot steer the session away
    // from the recorded input.
    play_ = options;
    play_.dataDir = scratch_.string();
    play_.ads = replay_->ads;
    play_.audioOffsetMs = replay_->sessionOffsetMs;
    play_.track.clear();
    play_.openScreen.clear();
    play_.cheats = play_.cheatsOpen = false;
    return true;
}

void ReplayPlayer::Attach(World& world, VirtualClock& clock) {
    world_ = &world;
    clock_ = &clock;
    input_.emplace(
        [fd = fileFd_, base = inputOffset_](uint64_t offset, char* out, size_t n) -> size_t {
            for (;;) {
                // pread takes an explicit position, so the descriptor's own offset does not
                // matter; the cursor's offset 0 is the first input byte. An interrupted read is
                // repeated, and end of file or another error gives 0 bytes.
                const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(base + offset));
                if (got < 0 && errno == EINTR) continue;
                return got > 0 ? static_cast<size_t>(got) : 0;
            }
        },
        inputBytes_);
    // A date that does not parse leaves the world's local clock as it was.
    if (auto date = DateTime::Parse(replay_->localDate, "dd/MM/yyyy HH:mm:ss"))
        LocalDateService::Of(world).SetClock(std::make_shared<FixedLocalClock>(*date));
    world.SetFrameStartHook([this](World& w) { OnFrameStart(w); });
}

void ReplayPlayer::OnFrameStart(World& world) {
    // frameCount still names the frame that is over, so the coming one is one higher: 0 before the
    // first frame gives 1.
    const int64_t frame = world.Time().frameCount + 1;
    if (replay_->clock == ReplayClock::Virtual) {
        clock_->Advance(replay_->frameSeconds);
    } else {
        // Loads the next run once the current one is used up, skipping runs of zero frames.
        // stepRun_ already points past the loaded run, hence the - 1 below. With runs of 2 and 1
        // frames, frames 1 and 2 take the first step and frame 3 the second; after the last run
        // the clock is no longer advanced.
        while (stepsLeft_ == 0 && stepRun_ < replay_->steps.size())
            stepsLeft_ = replay_->steps[stepRun_++].frames;
        if (stepsLeft_ > 0) {
            --stepsLeft_;
            clock_->Advance(replay_->steps[stepRun_ - 1].seconds);
        }
        // The run's clock followed a sound card's thread in the recording: its values are handed back.
        const auto& frames = replay_->clockFrames;
        // Frames count from 1 and the vector from 0, so frame 1 takes entry 0. Frames beyond the
        // recorded ones leave the music clock alone.
        if (frame >= 1 && static_cast<uint64_t>(frame) <= frames.size())
            if (MusicClock* music = world.Service<MusicClock>()) music->UseRecorded(frames[frame - 1]);
    }
    input_->Apply(frame, world.Input());
}

// Looks for the recorded track until it is found or the run's start frame is reached, then
// compares a hash on the frames that have one. A differing hash does not stop the playback; only a
// refusal or the last frame does.
bool ReplayPlayer::AfterFrame(World& world) {
    const int64_t frame = world.Time().frameCount;
    if (!trackChecked_) {
        const LevelsSystem* levels = LevelsSystem::Instance();
        const LevelDataset* track = levels ? levels->CurrentLevelDataset().get() : nullptr;
        if (track && track->GUID == replay_->trackGuid) {
            trackChecked_ = trackSeen_ = true;
            // The GUID alone does not prove equal content, so the digest decides. The text kept in
            // refused_ makes Finish report an error instead of a comparison.
            if (TrackDigest(*track) != replay_->trackDigest) {
                refused_ = "replay " + file_ + ": the track \"" + replay_->trackName +
                           "\" changed since this replay was recorded (its data differs): not played";
                return false;
            }
        } else if (frame >= replay_->runStartFrame) {
            trackChecked_ = true;  // not the current track when the run began: the playback diverges
        }
    }
    if (frame % Replay::kHashEvery == 0) {
        // The first kept hash belongs to frame kHashEvery: at a spacing of 60, frame 60 gives
        // index 0 and frame 120 index 1. Frame 0 would wrap to a huge index and fail the bound
        // below.
        const size_t at = static_cast<size_t>(frame / Replay::kHashEvery) - 1;
        if (at < replay_->hashes.size()) {
            ++kept_;
            if (GameStateHash(world) != replay_->hashes[at]) {
                // Only the first difference is noted, and lastAgreed_ stands still from then on,
                // even if later hashes match again.
                if (firstDiffering_ == 0) firstDiffering_ = frame;
            } else if (firstDiffering_ == 0) {
                lastAgreed_ = frame;
            }
        }
    }
    return frame < replay_->lastFrame;
}

// Letting go of the world here means the destructor will not touch it, so it may be destroyed
// before the player.
int ReplayPlayer::Finish(World& world) {
    world.SetFrameStartHook({});
    world_ = nullptr;
    if (!refused_.empty()) {
        Log::Error(refused_);
        return 1;
    }
    const Replay& r = *replay_;
    const int64_t frames = world.Time().frameCount;
    if (frames < r.lastFrame) {
        Log::Error("replay " + file_ + ": stopped at frame " + std::to_string(frames) + " of " +
                   std::to_string(r.lastFrame) + " before the end; nothing was compared");
        return 1;
    }
    // Hashes the world as it stands, so nothing may change its state between the last AfterFrame
    // and this call.
    const uint64_t finalHash = GameStateHash(world);
    std::string seed = "seed " + std::to_string(seed_);
    if (seed_ != r.seed) seed += " instead of the recorded " + std::to_string(r.seed);
    if (!trackSeen_) seed += "; the track was never the current one";
    const char* outcome = r.won ? "won" : "lost";
    if (firstDiffering_ == 0 && finalHash == r.finalHash) {
        std::printf(
            "replay: track %s (GUID %s), %s%s, score %d: %lld frames on %s, %lld kept state hashes "
            "and the final one (%s) match the recording\n",
            r.trackName.c_str(), r.trackGuid.c_str(), outcome, r.continued ? " (continued once)" : "",
            r.score, static_cast<long long>(frames), seed.c_str(), static_cast<long long>(kept_),
            Hex(finalHash).c_str());
        std::fflush(stdout);
        return 0;
    }
    // When every kept hash agreed but the final one differs, the last frame is named. For a run of
    // 150 frames with hashes at 60 and 120, that reads as diverged at 150 and agreed up to 120.
    const int64_t at = firstDiffering_ != 0 ? firstDiffering_ : frames;
    std::printf(
        "replay: diverged from the recording at frame %lld (the state hashes agreed up to frame %lld) "
        "on %s: final state hash %s, recorded %s\n",
        static_cast<long long>(at), static_cast<long long>(lastAgreed_), seed.c_str(), Hex(finalHash).c_str(),
        Hex(r.finalHash).c_str());
    if (r.clock == ReplayClock::Device && r.clockFrames.empty())
        std::printf(
            "replay: (recorded in the window by an older version, which did not keep the sound "
            "card's timing: it is not replayed frame for frame)\n");
    std::fflush(stdout);
    return 1;
}

}  // namespace sb
