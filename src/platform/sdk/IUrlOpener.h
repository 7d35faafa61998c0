// Opens a web address in the user's browser. The desktop provides one (a world service,
// World::Service<IUrlOpener>()); a world without one opens nothing. Only http and https addresses
// are opened (IsWebAddress): anything else could start a program or read a local file.
#pragma once
#include <string_view>

#include "platform/core/World.h"

namespace sb {

// True for an absolute http:// or https:// address with a host, of printable ASCII without spaces,
// at most 2048 characters.
bool IsWebAddress(std::string_view url);

class IUrlOpener : public EngineService {
public:
    // Hands the address to the system's handler; false when it is not a web address or could not be
    // handed over.
    virtual bool OpenUrl(std::string_view url) = 0;
};

}  // namespace sb
