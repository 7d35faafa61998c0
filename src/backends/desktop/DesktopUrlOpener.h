// The desktop's web-address opener: hands an http or https address to xdg-open, started directly
// (posix_spawnp, the address as its one argument, no shell), so nothing in the address is ever read
// as a command. Finished openers are reaped on the next call and when the service goes.
#pragma once
#include <sys/types.h>

#include <vector>

#include "platform/sdk/IUrlOpener.h"

namespace sb {

class DesktopUrlOpener final : public IUrlOpener {
public:
    ~DesktopUrlOpener() override;
    static DesktopUrlOpener& Install(World& world);

    bool OpenUrl(std::string_view url) override;

private:
    void Reap();
    std::vector<pid_t> children_;
};

}  // namespace sb
