// The cheat panel: the component at the root of the panel template. It keeps the small open button over
// the game, shows the panel of widgets when the button is tapped and hides it by its close button,
// creates one widget per record of the content (in record order, stacked from the top of the scrolling
// list), and follows the content's two alpha events. It makes sure the scene has a UI event system.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "cheats/CheatContent.h"
#include "cheats/Widget.h"
#include "cheats/WidgetsContainer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace sb {

class CheatMenuCanvas final : public Component {
public:
    // The resource path of the panel template.
    static constexpr std::string_view kResourcePath = "CheatMenuCanvas";

    // Set on the template.
    TemplatePtr eventSystemPrefab;
    Ref<Button> openButton;
    Ref<UiGroup> openButtonCanvasGroup;
    Ref<Button> closeButton;
    Ref<UiGroup> cheatPanelCanvasGroup;
    Ref<GameObject> cheatPanelRoot;
    Ref<UiRect> widgetsRoot;  // the scrolling content the widgets are stacked in
    std::shared_ptr<const WidgetsContainer> widgetsContainer;
    float widgetSpacing = 18;  // between stacked widgets, and above the first and below the last

    // Shows `content`'s widgets and follows its alpha events (a content shown before is let go).
    void Initialize(std::shared_ptr<CheatContent> content);

    bool IsPanelShown() const;
    void ShowPanel();
    void HidePanel();
    void SetOpenButtonAlpha(float alpha);
    void SetCheatPanelAlpha(float alpha);

    const std::vector<Ref<Widget>>& Widgets() const { return widgets; }
    GameObject* CreatedEventSystem() const { return createdEventSystem.Get(); }

    std::string_view TypeName() const override { return "CheatMenuCanvas"; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateWidgets();
    void DestroyWidgets();
    void StackWidgets();
    void LetContentGo();

    std::vector<Ref<Widget>> widgets;
    std::weak_ptr<CheatContent> cheatContent;
    Ref<GameObject> createdEventSystem;
};

}  // namespace sb
