// Note names of the pattern descriptions ("A4", "C#3", "Eb2") and their frequencies in equal
// temperament, A4 = 440 Hz.
#pragma once
#include <optional>
#include <string_view>

namespace sb::compose {

// MIDI note number of a note name (C4 = 60), or nothing when the text is not a note name.
// Octaves 0 to 8 are accepted.
std::optional<int> ParseNoteName(std::string_view text);

// Frequency in Hz of a MIDI note number (fractional numbers detune).
double NoteFrequency(double midiNote);

}  // namespace sb::compose
