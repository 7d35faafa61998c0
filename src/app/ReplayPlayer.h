// Plays a replay back: reads the file (refused with one line when it is not a sound replay; its input
// is then read from the file again as the frames go, through a fixed window), restores
// the session's starting files in a scratch data folder of its own (the player's progress is never
// touched; tracks imported into the data folder and the SDK key file are reached through links), pins
// the local date to the recorded one, and from the world's first frame writes every frame's recorded
// input into the engine's input at the frame-start hook, the same place a recorder reads it, while a
// virtual clock takes the recorded steps and, for a window recording, the run's clock takes each
// frame's recorded values (the sound card that timed the run is not there). After every 60th frame the state
// hash is compared with the recorded one; after the last frame the final hash decides: equal, or a failure
// naming the first frame whose kept hash differs. A replay whose track's data changed since the recording is
// refused when the game first has that track in hand.
//
// The program makes the world (a VirtualClock, Seed()), installs the game as Options() says (the
// scratch folder, the recorded advert mode and output offset, silent sound), calls Attach before the
// first frame and AfterFrame after each, and ends with Finish.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "services/ReplayFile.h"
#include "services/ReplayInput.h"

namespace sb {

class VirtualClock;
class World;

class ReplayPlayer {
public:
    ReplayPlayer() = default;
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Reads options.replayFile and prepares the scratch folder. False with one line in `error`.
    bool Open(const CommandLine& options, std::string& error);
    const Replay& Recorded() const { return *replay_; }
    // The recorded seed, or --seed when given (a playback under another seed diverges).
    uint64_t Seed() const { return seed_; }
    // The options to install the game with: the scratch data folder, the recorded adverts and offset.
    CommandLine Options() const { return play_; }

    void Attach(World& world, VirtualClock& clock);
    // False once the playback is over (its last frame ran, or it was refused).
    bool AfterFrame(World& world);
    // Prints the verdict (stdout) or the refusal (one error line); returns the exit code.
    int Finish(World& world);

private:
    void OnFrameStart(World& world);

    std::optional<Replay> replay_;
    std::string file_;
    uint64_t seed_ = 0;
    CommandLine play_;
    std::filesystem::path scratch_;
    VirtualClock* clock_ = nullptr;
    World* world_ = nullptr;
    std::optional<ReplayInputCursor> input_;
    // The replay file, open from Open on: the input is read from it as the frames go (only the
    // rest of the replay is kept in memory).
    int fileFd_ = -1;
    uint64_t inputOffset_ = 0;
    uint64_t inputBytes_ = 0;
    size_t stepRun_ = 0;      // Device clock: the run of steps in use
    uint32_t stepsLeft_ = 0;  // frames left in it
    bool trackChecked_ = false;
    bool trackSeen_ = false;
    std::string refused_;
    int64_t lastAgreed_ = 0;  // the last kept frame whose hash agreed, while none differed
    int64_t firstDiffering_ = 0;
    int64_t kept_ = 0;  // kept hashes compared
};

}  // namespace sb
