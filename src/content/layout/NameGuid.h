// A track's GUID, derived from its name: a name-based UUID (version 5, SHA-1) in the tracks'
// namespace. Unique per name, and the same on every run, so regenerating a track keeps its GUID and
// with it the players' saved progress.
#pragma once
#include <string>
#include <string_view>

namespace sb::layout {

// "xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx", lower case.
std::string NameGuid(std::string_view name);

}  // namespace sb::layout
