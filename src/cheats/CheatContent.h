// Base of a game's cheats: the records of the panel's widgets in display order. The constructor puts the
// default entries first (a "Default" section with "Unlock all", "Clear progress" and the two alpha
// sliders of the open button and the panel, then a "Project" section); a game's constructor appends its
// own records after them with AddWidget, and says what "Unlock all" does.
//
// The content belongs to the cheats manager of its world and lives no longer than that world.
#pragma once
#include <memory>
#include <vector>

#include "cheats/IWidgetData.h"
#include "platform/core/Event.h"

namespace sb {

class World;

class CheatContent {
public:
    virtual ~CheatContent() = default;
    CheatContent(const CheatContent&) = delete;
    CheatContent& operator=(const CheatContent&) = delete;

    // Raised by the alpha sliders; the panel listens while it shows this content.
    Event<float> OnShouldSetOpenButtonAlpha;
    Event<float> OnShouldSetCheatPanelAlpha;

    // The records, in display order.
    const std::vector<WidgetDataPtr>& Data() const { return data; }

protected:
    explicit CheatContent(World& world);

    void AddWidget(WidgetDataPtr widgetData);
    virtual void OnUnlockAll() = 0;

    World& GetWorld() const { return *world_; }

private:
    // "Clear progress": every stored preference deleted, the empty store saved, the program asked to
    // quit.
    void ClearProgress();

    World* world_;
    std::vector<WidgetDataPtr> data;
};

}  // namespace sb
