/*
 * Turns the bot's record of a finished run into a line of text or a JSON object, and boils the
 * state of a game down to one number. The two formatters read nothing but the record they are
 * given and keep no state, so they can be called at any time after the run. The hash reads live
 * data instead: the world it is passed, plus the score and coins managers reached through their
 * global instances.
 */
#include "app/AutoplayDriver.h"

#include <cstdio>

#include "economy/CoinsManager.h"
#include "gameplay/ScoreManager.h"
#include "platform/physics/WorldStateHash.h"

namespace sb {
namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would fall into the
        // control branch below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

std::string AutoplaySummaryLine(const AutoplayRun& r) {
    // Stays empty when no multiplier was taken, so its %s adds nothing to the line.
    char roulette[64] = "";
    if (r.rouletteMultiplier > 0)
        std::snprintf(roulette, sizeof roulette, " (roulette x%d: +%d)", r.rouletteMultiplier,
                      r.rouletteCoins);
    char text[320];
    std::snprintf(text, sizeof text,
                  ": %s%s, score %d, %d star%s, Perfect %d, Great %d, missed %d, coins %d%s, %.1f s virtual, "
                  "%.2f s wall",
                  r.won ? "won" : "lost", r.continued ? " (continued once)" : "", r.score, r.stars,
                  r.stars == 1 ? "" : "s", r.perfect, r.great, r.missed, r.coins, roulette, r.virtualSeconds,
                  r.wallSeconds);
    // The name is joined outside the fixed buffer, so a long one cannot cut off the figures.
    return "track " + r.trackName + text;
}

std::string AutoplayJson(const AutoplayRun& r) {
    char text[320];
    std::snprintf(text, sizeof text,
                  ",\"won\":%s,\"continued\":%s,\"score\":%d,\"stars\":%d,\"perfect\":%d,\"great\":%d,"
                  "\"missed\":%d,\"coins\":%d,\"rouletteMultiplier\":%d,\"rouletteCoins\":%d,"
                  "\"virtualSeconds\":%.3f,\"wallSeconds\":%.3f}",
                  r.won ? "true" : "false", r.continued ? "true" : "false", r.score, r.stars, r.perfect,
                  r.great, r.missed, r.coins, r.rouletteMultiplier, r.rouletteCoins, r.virtualSeconds,
                  r.wallSeconds);
    char counters[320];
    const EngineCounters& c = r.atStart;
    // The first closing brace ends atStart, the second ends the run's object in place of the one
    // popped below.
    std::snprintf(counters, sizeof counters,
                  ",\"atStart\":{\"objects\":%lld,\"components\":%lld,\"sequences\":%lld,\"timers\":%lld,"
                  "\"listeners\":%lld,\"tweens\":%lld,\"residentKiB\":%lld}}",
                  (long long)c.liveObjects, (long long)c.liveComponents, (long long)c.runningSequences,
                  (long long)c.pendingDelayedCalls, (long long)c.eventListeners, (long long)c.liveTweens,
                  (long long)r.residentKiB);
    std::string out = "{\"track\":" + JsonString(r.trackName) + ",\"guid\":" + JsonString(r.trackGuid) + text;
    out.pop_back();  // the closing brace: the counters follow
    return out + counters;
}

uint64_t GameStateHash(const World& world) {
    StateHasher h;
    h.Add(WorldStateHash(world));
    if (const ScoreManager* score = ScoreManager::Instance()) {
        // Going through uint32_t stops sign extension: -1 is added as 4294967295.
        h.Add(static_cast<uint64_t>(static_cast<uint32_t>(score->ScoreAmount())));
        h.Add(static_cast<uint64_t>(static_cast<uint32_t>(score->Combo())));
        h.Add(score->Progress());
    }
    if (const CoinsManager* coins = CoinsManager::Instance())
        h.Add(static_cast<uint64_t>(static_cast<uint32_t>(coins->CoinsAmount())));
    return h.Value();
}

}  // namespace sb
