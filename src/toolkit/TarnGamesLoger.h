// The toolkit's logger. Every message the toolkit reports (misuse of the event bus, missing keys,
// start-up steps, advert requests) goes through DebugLog or DebugError. In the shipped configuration
// both discard the message; the program's --sdk-log option turns printing on, and the lines then reach
// the engine log tagged "[TarnGames]" (DebugLog as information, DebugError as errors).
// Callers never pass key material, identifier secrets or decrypted text.
#pragma once
#include <string_view>

namespace sb {

class TarnGamesLoger {
public:
    static constexpr std::string_view kTag = "[TarnGames] ";

    static void DebugLog(std::string_view message);
    static void DebugError(std::string_view message);

    // Process-wide switch (the log is process-wide too); off unless --sdk-log asked for it.
    static void SetPrinting(bool on);
    static bool Printing();
};

// Turns printing on for a scope and restores the previous switch (tests read the toolkit's messages).
class TarnGamesLogerPrinting {
public:
    TarnGamesLogerPrinting() : previous_(TarnGamesLoger::Printing()) { TarnGamesLoger::SetPrinting(true); }
    ~TarnGamesLogerPrinting() { TarnGamesLoger::SetPrinting(previous_); }
    TarnGamesLogerPrinting(const TarnGamesLogerPrinting&) = delete;
    TarnGamesLogerPrinting& operator=(const TarnGamesLogerPrinting&) = delete;

private:
    bool previous_;
};

}  // namespace sb
