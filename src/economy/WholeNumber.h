// Reads a signed 32-bit decimal whole number from text a person typed or edited: surrounding white
// space and one leading sign are allowed, nothing else. Used for the coin amounts of the cheat panel
// and for a balance stored as text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sb {

struct WholeNumberParse {
    std::optional<int32_t> value;  // set on success
    std::string error;             // why the text was refused; empty on success
};

WholeNumberParse ParseWholeNumber(std::string_view text);

}  // namespace sb
