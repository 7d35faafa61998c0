#include "app/ReplayRecorder.h"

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
#include "services/ReplayLibrary.h"
#include "ui/screens/LocalDateService.h"

namespace sb {
namespace {

constexpr int kGhostEvery = 3;  // frames between two ghost samples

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
    // Room for an hour of hashes and a run's ghost up front, so a frame of play seldom grows them.
    session_.hashes.reserve(3600);
    ghost_.reserve(2048);
    for (std::string_view name : Replay::StartFileNames()) {
        Replay::StartFile file{std::string(name), {}};
        if (ReadSmallFile(options_.dataDirectory / name, file.bytes))
            session_.startFiles.push_back(std::move(file));
    }
}

ReplayRecorder::~ReplayRecorder() {
    Forget();
    if (world_) world_->SetFrameStartHook({});
}

void ReplayRecorder::Attach(World& world) {
    world_ = &world;
    session_.localDate = LocalDateService::Of(world).Now().Format("dd/MM/yyyy HH:mm:ss");
    // The offset the game applied at start (the stored one, or --audio-offset's for this session).
    const MusicClock* clock = world.Service<MusicClock>();
    session_.sessionOffsetMs = clock ? clock->OffsetMilliseconds() : 0;
    world.SetFrameStartHook([this](World& w) { OnFrameStart(w); });
}

void ReplayRecorder::Finish() {
    if (!world_) return;
    if (endedIn_ > 0 && endedIn_ == world_->Time().frameCount) OnFrameStart(*world_);
    Forget();
    world_->SetFrameStartHook({});
    world_ = nullptr;
}

void ReplayRecorder::Forget() {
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

void ReplayRecorder::Watch(GameManager* game) {
    Forget();
    watched_ = game;
    if (!game) return;
    listeners_.push_back(game->OnLevelStart.Add(*game, [this] { BeginRun(); }));
    listeners_.push_back(game->OnRespawn.Add(*game, [this] { session_.continued = runActive_; }));
    listeners_.push_back(game->OnLevelFinish.Add(*game, [this] { EndRun(true); }));
    listeners_.push_back(game->OnReload.Add(*game, [this] { EndRun(false); }));
    listeners_.push_back(game->OnFall.Add(*game, [this] {
        if (const ScoreManager* score = ScoreManager::Instance()) session_.score = score->ScoreAmount();
    }));
}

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
    if (GameManager* game = GameManager::Instance(); game != watched_.Get()) Watch(game);
    if (full_) return;
    if (done >= Replay::kMaxFrames || input_.Stream().size() > Replay::kMaxFileBytes / 2) {
        full_ = true;
        Log::Warning("replays: the session is too long to record; its later runs are not saved");
        return;
    }
    if (done > 0) {
        if (session_.clock == ReplayClock::Device) {
            if (!session_.steps.empty() && session_.steps.back().seconds == time.unscaledDeltaTime)
                ++session_.steps.back().frames;
            else
                session_.steps.push_back({1, time.unscaledDeltaTime});
        }
        if (done % Replay::kHashEvery == 0) session_.hashes.push_back(GameStateHash(world));
        if (runActive_ && done % kGhostEvery == 0) {
            const PlayerMovement* ball = ball_.Get();
            const MusicClock* clock = world.Service<MusicClock>();
            const GameManager* game = GameManager::Instance();
            if (ball && clock && game && game->RunGoingOn()) {
                const float music = static_cast<float>(clock->Position());
                const Vector3 p = ball->GetTransform().Position();
                if (ghost_.empty() || music > ghost_.back().musicSeconds) ghost_.push_back({music, p.x, p.y});
            }
        }
        if (endedIn_ > 0 && endedIn_ == done) SaveRun(world);
    }
    input_.Note(done + 1, world.Input());
}

void ReplayRecorder::SaveRun(World& world) {
    endedIn_ = 0;
    if (session_.trackGuid.empty()) return;
    Replay replay = session_;
    replay.lastFrame = world.Time().frameCount;
    replay.inputEvents = input_.Events();
    replay.inputStream = input_.Stream();
    replay.finalHash = GameStateHash(world);
    replay.ghost = ghost_;
    ReplayLibrary library(options_.dataDirectory);
    std::string error;
    const std::filesystem::path path = library.Save(replay, error);
    if (path.empty()) {
        Log::Error("replays: the run could not be saved: " + error);
        return;
    }
    ++saved_;
    lastSaved_ = path;
}

}  // namespace sb
