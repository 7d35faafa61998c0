// A start-up step of one SDK (advertising, attribution, analytics): the toolkit calls Initilize once,
// in the factory's order, during its own start-up.
#pragma once

namespace sb {

class ISDKInit {
public:
    virtual ~ISDKInit() = default;
    virtual void Initilize() = 0;
};

}  // namespace sb
