/*
 * The default handler serves no remote values: a lookup goes through the virtual LogValues and
 * then answers empty text, so the caller's default reaches the log but is not handed back.
 */
#include "toolkit/RemoteConfigsHandler.h"

#include "toolkit/TarnGamesLoger.h"

namespace sb {

ListenerToken RemoteConfigsHandler::RegisterUpdate(UpdateAction action) {
    return _OnConfigUpdated.Add(std::move(action));
}

std::string RemoteConfigsHandler::GetValue(std::string_view key, std::string_view defaultValue) {
    LogValues(key, defaultValue);
    return {};
}

void RemoteConfigsHandler::LogValues(std::string_view key, std::string_view defaultValue) {
    TarnGamesLoger::DebugLog("DummyRemoteConfig Handler tried to get name = " + std::string(key) +
                             " with defaul value = " + std::string(defaultValue));
}

}  // namespace sb
