/*
 * Holds a fixed list of reference and template pairs, built in full by the constructor, and
 * answers lookups by scanning it. Resolve and Problem both rely on Find, so the two agree on which
 * references are known. Resolve turns a whole settings object into templates and logs Problem's
 * text for a named reference that finds nothing.
 */
#include "content/effects/EffectTemplateTable.h"

#include <string>

#include "content/effects/EffectTemplates.h"
#include "platform/core/Log.h"

namespace sb {

EffectTemplateTable::EffectTemplateTable()
    : entries_{{kPerfectPointEffectRef, MakePerfectPointEffect()},
               {kCoinEffectRef, MakeCoinEffect()},
               {kFinishEffectRef, MakeFinishEffect()},
               {kStarEffectRef, MakeStarEffect()}} {}

TemplatePtr EffectTemplateTable::Find(const AssetRef& ref) const {
    for (const Entry& e : entries_)
        if (e.ref == ref.Path()) return e.prefab;
    return nullptr;
}

std::string EffectTemplateTable::Problem(const AssetRef& ref) const {
    if (Find(ref)) return {};
    std::string known;
    for (const Entry& e : entries_)
        known += (known.empty() ? "" : ", ") + std::string(e.ref);
    return "expected an effect template (" + known + "), found " +
           (ref.Empty() ? std::string("none") : "\"" + ref.Path() + "\"");
}

std::vector<TemplatePtr> EffectTemplateTable::Resolve(const FxSettings& settings) const {
    std::vector<TemplatePtr> prefabs;
    prefabs.reserve(settings.fxDatas.size());
    for (size_t i = 0; i < settings.fxDatas.size(); ++i) {
        const AssetRef& ref = settings.fxDatas[i].prefab;
        // A miss is stored as nullptr instead of being skipped, so prefabs[i] still belongs to
        // fxDatas[i].
        prefabs.push_back(Find(ref));
        // An empty reference is an entry the settings reader already reported and left out.
        if (!prefabs.back() && !ref.Empty())
            Log::Error("effect settings: fxDatas[" + std::to_string(i) + "].prefab: " + Problem(ref));
    }
    return prefabs;
}

}  // namespace sb
