// Creates the scene's manager objects from templates when it is created, in list order.
#pragma once
#include <vector>

#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace sb {

class SingletonManager : public Component {
public:
    // Manager templates, configured on the scene; empty entries are skipped.
    std::vector<TemplatePtr> singletonPrefabs;

protected:
    void Awake() override {
        for (const TemplatePtr& t : singletonPrefabs)
            if (t) GetWorld().Spawn(*t);
    }
};

}  // namespace sb
