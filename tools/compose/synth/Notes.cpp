/*
 * Turns note names into MIDI numbers, and MIDI numbers into equal-tempered frequencies.
 */
#include "compose/synth/Notes.h"

#include <cmath>

namespace sb::compose {

std::optional<int> ParseNoteName(std::string_view text) {
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t pos = 1;
    if (text[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (text[pos] == 'b') {
        --semitone;
        ++pos;
    }
    if (pos + 1 != text.size()) return std::nullopt;
    const char octave = text[pos];
    if (octave < '0' || octave > '8') return std::nullopt;
    // The +1 puts C4 at 60, and A4 at (4 + 1) * 12 + 9 = 69. A flat may drop below its octave: Cb4
    // gives 59, the same as B3.
    return (octave - '0' + 1) * 12 + semitone;
}

double NoteFrequency(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

}  // namespace sb::compose
