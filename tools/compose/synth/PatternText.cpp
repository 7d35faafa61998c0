/*
 * Parses one bar of text into pattern events, with separate parsers for drum steps and for notes.
 * Both place events on the same grid of kStepsPerBar steps and leave rests out of the result.
 * Input that does not fill the bar exactly is rejected with a ComposeError quoting the text.
 */
#include "compose/synth/PatternText.h"

#include <sstream>

#include "compose/synth/ComposeError.h"
#include "compose/synth/Notes.h"

namespace sb::compose {
namespace {

constexpr float kNormalVelocity = 0.8f;
constexpr float kAccentHitVelocity = 1.0f;
constexpr float kGhostVelocity = 0.4f;

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace

std::vector<PatternEvent> ParseDrumSteps(std::string_view text, const std::string& where) {
    std::vector<PatternEvent> events;
    int step = 0;
    for (char c : text) {
        if (c == ' ' || c == '|') continue;
        if (c != '.' && c != 'x' && c != 'X' && c != 'o') {
            throw ComposeError(where + ": bad step string " + Quoted(text) + ": '" + std::string(1, c) +
                               "' at step " + std::to_string(step + 1) + " (use x, X, o or .)");
        }
        // Steps past the end of the bar are still counted but produce no event, so the error below
        // can give the real length of the string.
        if (step < kStepsPerBar && c != '.') {
            PatternEvent e;
            e.step = step;
            e.velocity = c == 'X' ? kAccentHitVelocity : (c == 'o' ? kGhostVelocity : kNormalVelocity);
            events.push_back(e);
        }
        ++step;
    }
    if (step != kStepsPerBar) {
        throw ComposeError(where + ": bad step string " + Quoted(text) + ": " + std::to_string(step) +
                           " steps, a bar has " + std::to_string(kStepsPerBar));
    }
    return events;
}

std::vector<PatternEvent> ParseNoteCells(std::string_view text, const std::string& where) {
    std::vector<std::string> cells;
    std::istringstream in{std::string(text)};
    for (std::string token; in >> token;)
        if (token != "|") cells.push_back(token);
    const int count = static_cast<int>(cells.size());
    // These counts divide a 16-step bar evenly. Empty text gives 0 cells and is refused here,
    // before the division below.
    if (count != 1 && count != 2 && count != 4 && count != 8 && count != 16) {
        throw ComposeError(where + ": bad note string " + Quoted(text) + ": " + std::to_string(count) +
                           " cells, a bar takes 1, 2, 4, 8 or 16");
    }
    const int cellSteps = kStepsPerBar / count;
    std::vector<PatternEvent> events;
    bool holding = false;  // the last cell was a note or a hold, so "-" may extend it
    for (int i = 0; i < count; ++i) {
        std::string cell = cells[static_cast<size_t>(i)];
        const std::string cellWhere = where + ": cell " + std::to_string(i + 1) + " " + Quoted(cell);
        if (cell == ".") {
            holding = false;
            continue;
        }
        if (cell == "-") {
            if (!holding) throw ComposeError(cellWhere + ": '-' holds no note");
            // The hold lengthens the latest event instead of adding one. With 4 cells in 16 steps,
            // "A2 - . C3" gives A2 at step 0 for 8 steps and C3 at step 12 for 4. A "-" after the
            // rest would throw, as holding is then false.
            events.back().lengthSteps += cellSteps;
            continue;
        }
        PatternEvent e;
        e.step = i * cellSteps;
        e.lengthSteps = cellSteps;
        e.velocity = kNormalVelocity;
        // The accent is stripped before the names are read, so it applies to the whole chord. A
        // lone "!" leaves an empty name, which is rejected below.
        if (cell.back() == '!') {
            e.velocity = kAccentHitVelocity;
            cell.pop_back();
        }
        size_t start = 0;
        // The <= lets a trailing plus be caught: in "A3+" the second pass starts at 3, the size of
        // the cell, and reads an empty name that ParseNoteName refuses.
        while (start <= cell.size()) {
            const size_t plus = cell.find('+', start);
            const std::string_view name = std::string_view(cell).substr(
                start, plus == std::string::npos ? std::string::npos : plus - start);
            const auto note = ParseNoteName(name);
            if (!note) {
                throw ComposeError(cellWhere + ": '" + std::string(name) +
                                   "' is not a note (write e.g. A2, C#3, Eb4, a chord as A3+C4+E4, . or -)");
            }
            e.notes.push_back(*note);
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        events.push_back(std::move(e));
        holding = true;
    }
    return events;
}

}  // namespace sb::compose
