/*
 * Both message functions go through Print, which drops the text unless the process-wide switch is
 * on.
 */
#include "toolkit/TarnGamesLoger.h"

#include <atomic>
#include <string>

#include "platform/core/Log.h"

namespace sb {
namespace {

std::atomic<bool> g_printing{false};

void Print(LogLevel level, std::string_view message) {
    // The test precedes the string building, so discarded messages cost no allocation here.
    // Relaxed order is enough because the flag guards no other data.
    if (!g_printing.load(std::memory_order_relaxed)) return;
    std::string line(TarnGamesLoger::kTag);
    line += message;
    Log::Write(level, line);
}

}  // namespace

void TarnGamesLoger::DebugLog(std::string_view message) {
    Print(LogLevel::Info, message);
}

void TarnGamesLoger::DebugError(std::string_view message) {
    Print(LogLevel::Error, message);
}

void TarnGamesLoger::SetPrinting(bool on) {
    g_printing.store(on, std::memory_order_relaxed);
}

bool TarnGamesLoger::Printing() {
    return g_printing.load(std::memory_order_relaxed);
}

}  // namespace sb
