// Named design events for the analytics SDK, with text fields.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace sb {

class IDesignEvent {
public:
    virtual ~IDesignEvent() = default;
    virtual void SendDesignEvent(std::string_view eventName,
                                 const std::map<std::string, std::string>& values) = 0;
};

}  // namespace sb
