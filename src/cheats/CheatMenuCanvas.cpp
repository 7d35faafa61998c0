/*
 * Connects a cheat content to the widgets on screen. Initialize drops the former content and its
 * widgets, spawns a widget for each record that has a template, stacks them, and then subscribes
 * to the alpha events. The content is held weakly, so the canvas does not keep it alive. Button
 * listeners follow enabling and disabling, while widgets, content and any event system made here
 * are let go on destruction.
 */
#include "cheats/CheatMenuCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiInputSystem.h"

namespace sb {

void CheatMenuCanvas::Awake() {
    HidePanel();
}

void CheatMenuCanvas::Start() {
    World& world = GetWorld();
    if (world.FindFirst<UiInputSystem>() || !eventSystemPrefab) return;
    GameObject& created = world.Spawn(eventSystemPrefab);
    // Kept through scene changes, so no scene unload removes it; the stored reference lets
    // OnDestroy do so.
    world.KeepAcrossScenes(created);
    createdEventSystem = Ref<GameObject>(&created);
    Log::Warning("[Module.CheatMenu] No EventSystem found on the scene. New EventSystem has been created");
}

void CheatMenuCanvas::OnEnable() {
    if (openButton) openButton->OnClick().Add(*this, &CheatMenuCanvas::ShowPanel);
    if (closeButton) closeButton->OnClick().Add(*this, &CheatMenuCanvas::HidePanel);
}

void CheatMenuCanvas::OnDisable() {
    if (openButton) openButton->OnClick().Remove(*this, &CheatMenuCanvas::ShowPanel);
    if (closeButton) closeButton->OnClick().Remove(*this, &CheatMenuCanvas::HidePanel);
}

void CheatMenuCanvas::OnDestroy() {
    DestroyWidgets();
    if (GameObject* events = createdEventSystem.Get()) GetWorld().Destroy(*events);
    createdEventSystem = nullptr;
    LetContentGo();
}

bool CheatMenuCanvas::IsPanelShown() const {
    return cheatPanelRoot && cheatPanelRoot->ActiveSelf();
}

// The panel and the open button trade places, here and in HidePanel, so one is shown while the
// other is hidden.
void CheatMenuCanvas::ShowPanel() {
    if (cheatPanelRoot) cheatPanelRoot->SetActive(true);
    if (openButton) openButton->Owner().SetActive(false);
}

void CheatMenuCanvas::HidePanel() {
    if (cheatPanelRoot) cheatPanelRoot->SetActive(false);
    if (openButton) openButton->Owner().SetActive(true);
}

void CheatMenuCanvas::SetOpenButtonAlpha(float alpha) {
    if (openButtonCanvasGroup) openButtonCanvasGroup->SetAlpha(alpha);
}

void CheatMenuCanvas::SetCheatPanelAlpha(float alpha) {
    if (cheatPanelCanvasGroup) cheatPanelCanvasGroup->SetAlpha(alpha);
}

void CheatMenuCanvas::LetContentGo() {
    // If the content has already died, its events went with it and there is nothing to unsubscribe
    // from.
    if (std::shared_ptr<CheatContent> old = cheatContent.lock()) {
        old->OnShouldSetOpenButtonAlpha.Remove(*this, &CheatMenuCanvas::SetOpenButtonAlpha);
        old->OnShouldSetCheatPanelAlpha.Remove(*this, &CheatMenuCanvas::SetCheatPanelAlpha);
    }
    cheatContent.reset();
}

void CheatMenuCanvas::Initialize(std::shared_ptr<CheatContent> content) {
    // Letting go first also covers being given the same content twice, which would otherwise leave
    // two subscriptions. A null content just empties the panel.
    LetContentGo();
    DestroyWidgets();
    cheatContent = content;
    if (!content) return;
    CreateWidgets();
    content->OnShouldSetOpenButtonAlpha.Add(*this, &CheatMenuCanvas::SetOpenButtonAlpha);
    content->OnShouldSetCheatPanelAlpha.Add(*this, &CheatMenuCanvas::SetCheatPanelAlpha);
}

void CheatMenuCanvas::CreateWidgets() {
    std::shared_ptr<CheatContent> content = cheatContent.lock();
    if (!content || !widgetsContainer) return;
    World& world = GetWorld();
    Transform* parent = widgetsRoot ? &widgetsRoot->GetTransform() : &GetTransform();
    for (const WidgetDataPtr& record : content->Data()) {
        TemplatePtr widgetTemplate = widgetsContainer->GetWidget(record.get());
        if (!widgetTemplate) continue;
        GameObject& created = world.Spawn(widgetTemplate, parent);
        Widget* widget = created.Find<Widget>();
        if (!widget) {
            Log::Warning("[Module.CheatMenu] The template " + widgetTemplate->Name() + " has no widget");
            world.Destroy(created);
            continue;
        }
        // The record is handed over before stacking, and only widgets that got one enter the list.
        widget->Initialize(record);
        widgets.emplace_back(widget);
    }
    StackWidgets();
}

void CheatMenuCanvas::DestroyWidgets() {
    for (const Ref<Widget>& widget : widgets)
        if (Widget* w = widget.Get()) GetWorld().Destroy(w->Owner());
    widgets.clear();
}

// Widgets keep their template's height and fill the list's width; the list grows to hold them all, so
// its scroll view can reach the last one.
void CheatMenuCanvas::StackWidgets() {
    if (!widgetsRoot) return;
    // y is the distance from the list's top to the next widget. With spacing 18 and heights 60 and
    // 40, the widgets sit at 18 and 96, and the list ends up 154 high.
    float y = widgetSpacing;
    for (const Ref<Widget>& widget : widgets) {
        Widget* w = widget.Get();
        if (!w) continue;
        UiRect& rect = UiRect::Of(w->Owner());
        // Read before the anchors change, since the size of a rectangle depends on them.
        const float height = rect.Size().y;
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        // With the anchors at both sides, the width is relative to the list: -36 for a spacing of
        // 18 leaves 18 free on each side.
        rect.SetSizeDelta({-2 * widgetSpacing, height});
        rect.SetAnchoredPosition({0, -y});
        y += height + widgetSpacing;
    }
    widgetsRoot->SetSize(UiAxis::Vertical, y);
}

}  // namespace sb
