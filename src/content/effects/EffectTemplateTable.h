// The shipped effect templates by the references the effect settings name them with
// ("Templates/Fx/Coin", ...). Built once by whoever builds the scenes and kept for the program's life:
// templates are immutable and shared by every copy.
#pragma once
#include <string_view>
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/core/Template.h"
#include "services/FxSettings.h"

namespace sb {

class EffectTemplateTable {
public:
    EffectTemplateTable();

    // The template `ref` names, or nullptr.
    TemplatePtr Find(const AssetRef& ref) const;
    // The template of every entry of `settings.fxDatas`, in order (nullptr for an unknown reference,
    // with an error naming it), as the effect service takes them.
    std::vector<TemplatePtr> Resolve(const FxSettings& settings) const;

    // Why `ref` names no effect template, or an empty string when it does (for asset checks).
    std::string Problem(const AssetRef& ref) const;

private:
    struct Entry {
        std::string_view ref;
        TemplatePtr prefab;
    };
    std::vector<Entry> entries_;
};

}  // namespace sb
