// The one error type of the synthesiser tool: a description that cannot be rendered, an encoder
// failure, or a file that cannot be read or written. The message names the file and the field.
#pragma once
#include <stdexcept>
#include <string>

namespace sb::compose {

class ComposeError : public std::runtime_error {
public:
    explicit ComposeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sb::compose
