// The instrument kinds a track may use, their default sounds, and the settings each kind accepts
// with their allowed ranges. The parser applies a description's settings through this table.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

std::optional<InstrumentKind> ParseInstrumentKind(std::string_view text);
std::string_view InstrumentKindName(InstrumentKind kind);
// "kick, snare, hat, clap, bass, lead, pad": for error messages.
std::string KnownInstrumentKinds();

std::optional<Wave> ParseWave(std::string_view text);

InstrumentSettings DefaultSettings(InstrumentKind kind);

// Result of applying one setting: empty on success, else the reason it was refused.
std::string ApplyNumberSetting(InstrumentKind kind, std::string_view key, double value,
                               InstrumentSettings& settings);
// Every numeric setting `kind` accepts, for error messages ("volume, pan, ...").
std::string KnownSettings(InstrumentKind kind);

}  // namespace sb::compose
