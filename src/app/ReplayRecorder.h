// Records the session for replays: from the world's first frame, what entered the engine's input as
// each frame began (the frame-start hook, so a player's window run and the bot's run are recorded the
// same way), the frame steps when the clock is the device's, the state hash after every 60th frame,
// and the ball's path along the music while a run goes on. What grows with the session (the input, the
// window's steps and clock) goes to journals on disk through fixed buffers, so the recorder's memory stays
// small however long a session runs. Each finished run (the win screen shown, or the reload that leaves a
// run) is saved to the data folder's replays (ReplayLibrary) once the frame it ended in is over, as the
// session up to that frame, written in pieces. The files of the data folder the game reads at start are taken
// before the game opens them, so a playback starts from the same progress.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ReplayRecorderJournal.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdSimulator.h"
#include "services/ReplayFile.h"
#include "services/ReplayInput.h"

namespace sb {

class GameManager;
class PlayerMovement;
class World;

struct ReplayRecorderOptions {
    std::filesystem::path dataDirectory;
    uint64_t seed = 0;
    ReplayClock clock = ReplayClock::Virtual;
    double frameSeconds = 1.0 / 60.0;  // Virtual: the loop's fixed step
    AdsMode ads = AdsMode::Ok;
    bool desktopAdverts = false;  // the window's advert simulator (adverts take their time)
};

class ReplayRecorder {
public:
    // Call before the game opens the data folder: takes its starting files.
    explicit ReplayRecorder(ReplayRecorderOptions options);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts recording `world` (before its first frame); the world must outlive the recorder's use.
    void Attach(World& world);
    // The session ends: a run that ended in the last frame is saved now; the hook is removed.
    void Finish();
    int Saved() const { return saved_; }
    const std::filesystem::path& LastSaved() const { return lastSaved_; }

private:
    void OnFrameStart(World& world);
    void Watch(GameManager* game);
    void Forget();
    void BeginRun();
    void EndRun(bool won);
    void SaveRun(World& world);
    bool WriteRun(const Replay& replay, const ReplayWriter::Sink& out);
    void StopRecording(const std::string& why);

    ReplayRecorderOptions options_;
    World* world_ = nullptr;  // the attached world, between Attach and Finish
    Replay session_;          // the session's fields; the run's are filled as it goes (no steps, no input)
    ReplayInputEncoder input_;
    ReplayRecorderJournal inputJournal_;  // the input stream
    ReplayRecorderJournal stepJournal_;   // Device: the finished runs of equal steps, 8 bytes each
    uint32_t stepRuns_ = 0;               // ... how many
    Replay::StepRun pendingStep_;         // ... and the run still growing
    std::string stepBytes_;               // scratch for one encoded run
    ReplayRecorderJournal clockJournal_;  // Device: the run's clock of every frame
    double lastRealtime_ = 0;             // the world's real time when the last frame began
    // The run in progress.
    Ref<GameManager> watched_;
    std::vector<ListenerToken> listeners_;
    bool runActive_ = false;
    int64_t endedIn_ = 0;  // the frame a finished run ended in, until it is saved
    std::vector<GhostSample> ghost_;
    Ref<PlayerMovement> ball_;
    bool full_ = false;  // the session outgrew a replay: nothing more is recorded
    int saved_ = 0;
    std::filesystem::path lastSaved_;
};

}  // namespace sb
