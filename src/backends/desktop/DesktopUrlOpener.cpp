/*
 * Each OpenUrl call first clears out openers that have ended, then checks the address, starts a
 * child process and records its pid for a later Reap.
 */
#include "backends/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/Log.h"

extern char** environ;

namespace sb {

DesktopUrlOpener::~DesktopUrlOpener() {
    Reap();
}

DesktopUrlOpener& DesktopUrlOpener::Install(World& world) {
    return static_cast<DesktopUrlOpener&>(
        world.InstallService<IUrlOpener>(std::make_unique<DesktopUrlOpener>()));
}

void DesktopUrlOpener::Reap() {
    // With WNOHANG, waitpid gives 0 while a child still runs, so that pid stays; a collected child
    // or an error gives another value and the pid is dropped.
    std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
    Reap();
    if (!IsWebAddress(url)) {
        Log::Warning("[Desktop] not opened: only http and https addresses are opened");
        return false;
    }
    std::string program = "xdg-open";
    std::string address(url);
    // The argument list must end in a null pointer and hold writable, terminated strings, which a
    // string_view does not promise.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("[Desktop] could not start xdg-open: ") + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace sb
