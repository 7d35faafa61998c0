/*
 * Records a session from its first frame and saves a replay file for each finished run that had a
 * known track. Everything hangs on the frame-start hook: it closes the books on the frame just
 * over, saves a run that ended in it, and only then notes the next frame's input. Game events
 * merely mark where a run begins and ends. Input, and for a device clock also steps and clock
 * values, go to journals that grow over the whole session, because a playback has to start at
 * frame 1 even for a later run.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "app/AutoplayDriver.h"
#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/PlayerMovement.h"
#include "gameplay/ScoreManager.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/DataDirectory.h"
#include "services/ReplayLibrary.h"
#include "ui/screens/LocalDateService.h"

namespace sb {
namespace {

constexpr int kGhostEvery = 3;  // frames between two ghost samples

// False for a path that is not a regular file, a file over the limit or a short read, so a partly
// read file is not recorded as a starting file. An empty file counts as read and is kept with no
// bytes.
bool ReadSmallFile(const std::filesystem::path& path, std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > Replay::kMaxStartFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
}

}  // namespace

ReplayRecorder::ReplayRecorder(ReplayRecorderOptions options) : options_(std::move(options)) {
    session_.seed = options_.seed;
    session_.clock = options_.clock;
    session_.ads = options_.ads;
    session_.desktopAdverts = options_.desktopAdverts;
    session_.frameSeconds = options_.frameSeconds;
    // Room for the longest session's hashes (115 KB) and a run's ghost up front, so a frame of play
    // never grows the one and seldom the other.
    session_.hashes.reserve(static_cast<size_t>(Replay::kMaxFrames / Replay::kHashEvery) + 1);
    stepBytes_.reserve(16);
    ghost_.reserve(2048);
    // The files are read at construction, so the recorder has to be made before the game writes to
    // the data folder; otherwise a playback would start from later contents. Files that cannot be
    // read are left out.
    for (std::string_view name : Replay::StartFileNames()) {
        Replay::StartFile file{std::string(name), {}};
        if (ReadSmallFile(options_.dataDirectory / name, file.bytes))
            session_.startFiles.push_back(std::move(file));
    }
}

// Both the listeners and the hook capture this, so they are taken off before the object goes.
// After Finish there is nothing left to remove.
ReplayRecorder::~ReplayRecorder() {
    Forget();
    if (world_) world_->SetFrameStartHook({});
}

void ReplayRecorder::Attach(World& world) {
    world_ = &world;
    // ReplayPlayer parses the date with this same pattern; the two must change together.
    session_.localDate = LocalDateService::Of(world).Now().Format("dd/MM/yyyy HH:mm:ss");
    // The offset the game applied at start (the stored one, or --audio-offset's for this session).
    const MusicClock* clock = world.Service<MusicClock>();
    session_.sessionOffsetMs = clock ? clock->OffsetMilliseconds() : 0;
    world.SetFrameStartHook([this](World& w) { OnFrameStart(w); });
    const std::filesystem::path folder = ReplayLibrary(options_.dataDirectory).Folder();
    // The first failure stops the recording, and the game plays on. The step and clock journals
    // are opened for a device clock only, since a virtual one is described by the single
    // frameSeconds.
    if (std::string problem = DataDirectory::Ensure(folder); !problem.empty())
        StopRecording("the replays folder cannot be made: " + problem);
    else if (!inputJournal_.Open(folder))
        StopRecording(inputJournal_.Error());
    else if (session_.clock == ReplayClock::Device && !stepJournal_.Open(folder))
        StopRecording(stepJournal_.Error());
    else if (session_.clock == ReplayClock::Device && !clockJournal_.Open(folder))
        StopRecording(clockJournal_.Error());
}

// full_ is not reset anywhere, so stopping is final for the session and the warning appears once.
// Runs already saved stay, but later ones are not written, as a gap in the journals would spoil
// their playback.
void ReplayRecorder::StopRecording(const std::string& why) {
    if (full_) return;
    full_ = true;
    Log::Warning("replays: this session is not recorded any further (" + why + ")");
}

void ReplayRecorder::Finish() {
    if (!world_) return;
    // A run is normally saved at the start of the frame after its end. If the program stops right
    // there, that start does not come, so the hook is run by hand. SaveRun clears endedIn_, which
    // keeps a run from being saved twice.
    if (endedIn_ > 0 && endedIn_ == world_->Time().frameCount) OnFrameStart(*world_);
    Forget();
    world_->SetFrameStartHook({});
    world_ = nullptr;
}

void ReplayRecorder::Forget() {
    // The reference gives null once the game manager is gone; its events went with it, and only
    // the tokens are dropped.
    if (GameManager* game = watched_.Get()) {
        // The tokens name listeners of the events below, in the order they were added.
        if (listeners_.size() == 5) {
            game->OnLevelStart.Remove(listeners_[0]);
            game->OnRespawn.Remove(listeners_[1]);
            game->OnLevelFinish.Remove(listeners_[2]);
            game->OnReload.Remove(listeners_[3]);
            game->OnFall.Remove(listeners_[4]);
        }
    }
    listeners_.clear();
    watched_ = nullptr;
}

// Moves the listeners to another game manager, or to none for null. The old ones go first, so one
// event does not reach the recorder twice.
void ReplayRecorder::Watch(GameManager* game) {
    Forget();
    watched_ = game;
    if (!game) return;
    listeners_.push_back(game->OnLevelStart.Add(*game, [this] { BeginRun(); }));
    // A respawn marks the run as continued only while one is active.
    listeners_.push_back(game->OnRespawn.Add(*game, [this] { session_.continued = runActive_; }));
    listeners_.push_back(game->OnLevelFinish.Add(*game, [this] { EndRun(true); }));
    // A reload counts as a loss, but EndRun ignores it when the run is already over, so reloading
    // after a win does not overwrite the win.
    listeners_.push_back(game->OnReload.Add(*game, [this] { EndRun(false); }));
    // Keeps the score at the moment of the fall; it stands if no ScoreManager exists any more when
    // the run ends.
    listeners_.push_back(game->OnFall.Add(*game, [this] {
        if (const ScoreManager* score = ScoreManager::Instance()) session_.score = score->ScoreAmount();
    }));
}

// Resets what belongs to one run. The hashes, starting files and journals carry on, as they
// describe the session since its first frame.
void ReplayRecorder::BeginRun() {
    World& world = *world_;
    runActive_ = true;
    endedIn_ = 0;
    ghost_.clear();
    ball_ = world.FindFirst<PlayerMovement>();
    session_.won = false;
    session_.continued = false;
    session_.score = 0;
    session_.runStartFrame = world.Time().frameCount;
    // Cleared first so that a run without a current track keeps an empty GUID, which SaveRun takes
    // as nothing to save.
    session_.trackGuid.clear();
    session_.trackName.clear();
    if (const LevelsSystem* levels = LevelsSystem::Instance(); levels && levels->CurrentLevelDataset()) {
        const LevelDataset& track = *levels->CurrentLevelDataset();
        session_.trackGuid = track.GUID;
        session_.trackName = track.SongName;
        session_.trackDigest = TrackDigest(track);
    }
    const SkinManager* skins = SkinManager::Instance();
    session_.skin = skins ? skins->CurrentSkinName() : std::string();
    const MusicClock* clock = world.Service<MusicClock>();
    session_.offsetMs = clock ? clock->OffsetMilliseconds() : 0;
}

// Only marks the end. The rest of the current frame can still change the state, so the file is
// written at the next frame start, when the frame is complete and its final hash can be taken.
void ReplayRecorder::EndRun(bool won) {
    if (!runActive_) return;
    runActive_ = false;
    session_.won = won;
    if (const ScoreManager* score = ScoreManager::Instance()) session_.score = score->ScoreAmount();
    endedIn_ = world_->Time().frameCount;
}

void ReplayRecorder::OnFrameStart(World& world) {
    const FrameTime& time = world.Time();
    const int64_t done = time.frameCount;  // the frame just over (0 before the first)
    // Checked before full_, so the listeners follow a replaced game manager even when recording
    // has stopped.
    if (GameManager* game = GameManager::Instance(); game != watched_.Get()) Watch(game);
    if (full_) return;
    // The journals may take half of the largest file size, leaving the other half for the parts of
    // a replay that they do not hold.
    if (done >= Replay::kMaxFrames ||
        inputJournal_.Size() + stepJournal_.Size() + clockJournal_.Size() > Replay::kMaxFileBytes / 2) {
        full_ = true;
        Log::Warning("replays: the session is too long to record; its later runs are not saved");
        return;
    }
    if (!inputJournal_.Ok()) {
        StopRecording(inputJournal_.Error());
        return;
    }
    if (session_.clock == ReplayClock::Device && (!stepJournal_.Ok() || !clockJournal_.Ok())) {
        StopRecording(stepJournal_.Ok() ? clockJournal_.Error() : stepJournal_.Error());
        return;
    }
    if (done > 0) {
        if (session_.clock == ReplayClock::Device) {
            // The frame's step as the world took it; a stall the world cut to its longest step is kept
            // whole (up to a second), so the real time that unscaled timers and waits follow plays back too.
            float step = time.unscaledDeltaTime;
            // With a longest step of 0.1 s, a stall of 0.4 s is kept as 0.4 and one of 3 s as 1.0.
            // The stall is measured from the real time stored at the previous frame start.
            if (step >= time.maximumDeltaTime)
                step = static_cast<float>(
                    std::min(1.0, std::max<double>(step, time.realtimeSinceStartup - lastRealtime_)));
            // Equal steps are kept as one run, and the comparison is exact because playback must
            // hand back the same value. For steps 0.016, 0.016, 0.033 the run of two is journalled
            // when the third arrives, and a new run of one is then pending. stepRuns_ counts
            // journalled runs only.
            if (pendingStep_.frames > 0 && pendingStep_.seconds == step) {
                ++pendingStep_.frames;
            } else {
                if (pendingStep_.frames > 0) {
                    stepBytes_.clear();
                    EncodeStepRun(pendingStep_, stepBytes_);
                    stepJournal_.Append(stepBytes_);
                    ++stepRuns_;
                }
                pendingStep_ = {1, step};
            }
            stepBytes_.clear();
            const MusicClock* clock = world.Service<MusicClock>();
            // Every recorded frame gets an entry, even without a music clock, because playback
            // finds the values by frame number and WriteRun derives the count from the journal's
            // size.
            EncodeClockFrame(clock ? clock->Recorded() : MusicClockFrame{time.deltaTime, 0, false},
                             stepBytes_);
            clockJournal_.Append(stepBytes_);
        }
        if (done % Replay::kHashEvery == 0) session_.hashes.push_back(GameStateHash(world));
        if (runActive_ && done % kGhostEvery == 0) {
            const PlayerMovement* ball = ball_.Get();
            const MusicClock* clock = world.Service<MusicClock>();
            const GameManager* game = GameManager::Instance();
            if (ball && clock && game && game->RunGoingOn()) {
                const float music = static_cast<float>(clock->Position());
                const Vector3 p = ball->GetTransform().Position();
                // Samples have strictly rising music times: while the music stands still or has
                // jumped back, none is added until it passes the last one.
                if (ghost_.empty() || music > ghost_.back().musicSeconds) ghost_.push_back({music, p.x, p.y});
            }
        }
        // Must stay ahead of the input note below, or the saved file would carry input of a frame
        // after its last.
        if (endedIn_ > 0 && endedIn_ == done) SaveRun(world);
    }
    lastRealtime_ = time.realtimeSinceStartup;
    // The coming frame is numbered done + 1, the same number ReplayPlayer computes when it applies
    // the input. An empty result means there is nothing to append.
    if (const std::string_view event = input_.Note(done + 1, world.Input()); !event.empty())
        inputJournal_.Append(event);
}

// Works on a copy of the session, so recording goes on undisturbed and a second run in the session
// gets a file of its own that again starts at frame 1.
void ReplayRecorder::SaveRun(World& world) {
    endedIn_ = 0;
    if (session_.trackGuid.empty()) return;
    Replay replay = session_;
    replay.lastFrame = world.Time().frameCount;
    replay.inputEvents = input_.Events();
    replay.finalHash = GameStateHash(world);
    replay.ghost = ghost_;
    ReplayLibrary library(options_.dataDirectory);
    std::string error;
    const std::filesystem::path path =
        library.Save([&](const ReplayWriter::Sink& out) { return WriteRun(replay, out); }, error);
    if (path.empty()) {
        // The library's message may not show that the journal was the cause, so its error is
        // added.
        if (!inputJournal_.Ok()) error += " (" + inputJournal_.Error() + ")";
        Log::Error("replays: the run could not be saved: " + error);
        return;
    }
    ++saved_;
    lastSaved_ = path;
}

// Streams the replay in the order head, steps, clock, input, tail, copying the journals piece by
// piece so that they need not be in memory as a whole. False when a journal cannot be copied or
// the writer fails.
bool ReplayRecorder::WriteRun(const Replay& replay, const ReplayWriter::Sink& out) {
    // The journals hold exactly the frames up to this one: the next frame's input is noted after.
    const bool device = replay.clock == ReplayClock::Device;
    const uint64_t stepBytes = device ? stepJournal_.Size() : 0;
    const uint64_t clockBytes = device ? clockJournal_.Size() : 0;
    const uint64_t inputBytes = inputJournal_.Size();
    ReplayWriter writer(out);
    // The head states the number of step runs before they are written, so the pending one is
    // counted in: four journalled runs and the open one make 5.
    writer.Head(replay, device && pendingStep_.frames > 0 ? stepRuns_ + 1 : 0);
    if (device) {
        if (!stepJournal_.CopyPrefix(stepBytes, [&](std::string_view piece) {
                writer.Steps(piece);
                return writer.Ok();
            }))
            return false;
        // The pending run is written to the file but not to the journal; it stays open and can
        // still grow with the frames after this save.
        if (pendingStep_.frames > 0) {
            stepBytes_.clear();
            EncodeStepRun(pendingStep_, stepBytes_);
            writer.Steps(stepBytes_);
        }
    }
    // Entries have a fixed size, so the journal's length gives their number; a virtual clock
    // writes a count of 0 and no bytes.
    writer.Clock(static_cast<uint32_t>(clockBytes / Replay::kClockFrameBytes));
    if (device && !clockJournal_.CopyPrefix(clockBytes, [&](std::string_view piece) {
            writer.ClockBytes(piece);
            return writer.Ok();
        }))
        return false;
    writer.Input(replay.inputEvents, static_cast<uint32_t>(inputBytes));
    if (!inputJournal_.CopyPrefix(inputBytes, [&](std::string_view piece) {
            writer.InputBytes(piece);
            return writer.Ok();
        }))
        return false;
    return writer.Tail(replay);
}

}  // namespace sb
