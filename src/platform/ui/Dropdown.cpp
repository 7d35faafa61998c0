/*
 * Keeps a clamped index into a list of text options, copies the chosen text into a caption label
 * and builds the open list anew on each Show. Changes to the options, the index or the caption
 * label end in RefreshCaption, so the label follows the data. Show makes two canvases on the root
 * canvas, a catcher and the list; a tap on a row leads to SetValue and then Hide, a tap on the
 * catcher to Hide alone. Whether the list is open is held only in list_, which Hide resets
 * together with blocker_.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {

void Dropdown::ClearOptions() {
    options_.clear();
    RefreshCaption();
}

void Dropdown::AddOption(std::string text, SpritePtr image) {
    options_.push_back({std::move(text), std::move(image)});
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options_.push_back({t, nullptr});
    RefreshCaption();
}

// With 3 options, -2 gives 0, 1 stays 1 and 7 gives 2. The empty case comes first because the last
// index would be -1 there.
int Dropdown::Clamped(int index) const {
    if (options_.empty() || index < 0) return 0;
    const int last = static_cast<int>(options_.size()) - 1;
    return index > last ? last : index;
}

void Dropdown::SetValue(int index) {
    // The comparison uses the clamped index: with 3 options and value 2, SetValue(9) clamps to 2
    // and raises nothing.
    const int v = Clamped(index);
    if (v == value_) {
        RefreshCaption();
        return;
    }
    value_ = v;
    // Value and caption are both up to date before the event, so a handler that calls Value()
    // reads the new choice.
    RefreshCaption();
    onValueChanged_.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    RefreshCaption();
}

void Dropdown::SetCaption(Label* caption) {
    caption_ = Ref<Label>(caption);
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    // The index is clamped again here, so the lookup stays inside the options even after they were
    // replaced by fewer.
    if (Label* l = caption_.Get())
        l->SetText(options_.empty() ? std::string_view{}
                                    : std::string_view(options_[static_cast<size_t>(Clamped(value_))].text));
}

bool Dropdown::IsExpanded() const {
    const GameObject* l = list_.Get();
    // A list already waiting to be destroyed counts as closed, so Show can open a new one.
    return l && !l->IsDestroyPending();
}

void Dropdown::Show() {
    // Opening twice would overwrite list_ and blocker_, and Hide could no longer reach the first
    // pair.
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* canvas = Owner().FindInParents<Canvas>();
    if (!canvas) return;
    Canvas& root = canvas->RootCanvas();
    World& world = GetWorld();
    Transform& rootT = root.GetTransform();

    // The catcher: full canvas, just below the list; a tap on it closes the list.
    Canvas& blockerCanvas = MakeCanvas(world, "Dropdown Catcher", style_.sortingOrder - 1, &rootT);
    blockerCanvas.Owner().Add<TouchArea>();
    blockerCanvas.Owner().Add<PointerListener>().OnClick().Add(*this,
                                                               [this](const PointerEvent&) { Hide(); });
    blocker_ = Ref<GameObject>(&blockerCanvas.Owner());

    // The list, under the drop-down (above it when there is no room below), as wide as it.
    const UiRect& self = UiRect::Of(Owner());
    // Corners 0 and 2 serve as bottom-left and top-right. Taken into the root canvas's space, they
    // give the list the control's width and place whatever scale lies between the two.
    const auto corners = self.WorldCorners();
    const Vector3 bl = rootT.InverseTransformPoint(corners[0]);
    const Vector3 tr = rootT.InverseTransformPoint(corners[2]);
    const Vector2 canvasSize = root.CanvasSize();
    const float width = tr.x - bl.x;
    const int count = static_cast<int>(options_.size());
    float row = style_.rowHeight;
    // 20 rows of 110 need 2200; on a canvas 1100 high each row becomes 55.
    if (count > 0 && row * float(count) > canvasSize.y) row = canvasSize.y / float(count);
    const float height = row * float(count);
    // The root's space has its origin at the canvas centre. On a canvas 1000 high with bl.y at
    // -300, three rows of 110 would end at -630, below the edge at -500, so the list goes above.
    const bool below = bl.y - height >= -canvasSize.y * 0.5f;

    Canvas& listCanvas = MakeCanvas(world, "Dropdown List", style_.sortingOrder, &rootT);
    GameObject& list = listCanvas.Owner();
    UiRect& lr = UiRect::Of(list);
    lr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is the list corner that touches the control: top-left when it hangs below,
    // bottom-left when it stands above.
    lr.SetPivot(below ? Vector2{0, 1} : Vector2{0, 0});
    lr.SetSizeDelta({width, height});
    lr.SetAnchoredPosition(below ? Vector2{bl.x, bl.y} : Vector2{bl.x, tr.y});
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    Image& bg = list.Add<Image>();
    bg.SetSprite(shapes.RoundedRect(16));
    bg.SetMode(ImageMode::Sliced);
    bg.SetColor(style_.listColor);
    // Rows are made from the options as they are now; options added while the list is open appear
    // at the next Show.
    for (int i = 0; i < count; ++i) {
        Image& rowImage = MakeImage(world, "Option " + std::to_string(i), &list.GetTransform(), {}, {},
                                    i == value_ ? style_.chosenRowColor : style_.rowColor);
        UiRect& rr = UiRect::Of(rowImage.Owner());
        rr.SetAnchors({0, 1}, {1, 1});
        rr.SetPivot({0.5f, 1});
        // The row stretches across the list's top edge, less 8 in width. With rows of 110, row 1
        // spans -112 to -218 and row 2 starts at -222, a gap of 4.
        rr.SetSizeDelta({-8, row - 4});
        rr.SetAnchoredPosition({0, -float(i) * row - 2});
        rowImage.Owner().Add<DropdownRow>().Bind(*this, i);
        Label& text =
            MakeLabel(world, "Text", &rowImage.GetTransform(), options_[static_cast<size_t>(i)].text,
                      std::min(style_.fontSize, row * 0.6f), {}, {}, TextAlign::MiddleLeft);
        text.SetColor(style_.textColor);
        UiRect::Of(text.Owner()).FillParent(20);
    }
    list_ = Ref<GameObject>(&list);
}

// Does nothing when the list is closed, so OnDisable and OnDestroy call it without a check.
void Dropdown::Hide() {
    World& world = GetWorld();
    if (GameObject* l = list_.Get()) world.Destroy(*l);
    if (GameObject* b = blocker_.Get()) world.Destroy(*b);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    UiControl::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

void DropdownRow::Bind(Dropdown& owner, int index) {
    owner_ = Ref<Dropdown>(&owner);
    index_ = index;
}

void DropdownRow::OnPointerClick(const PointerEvent&) {
    Dropdown* d = owner_.Get();
    if (!d) return;
    // The choice comes before closing, so OnValueChanged handlers start while the list is still
    // open.
    d->SetValue(index_);
    d->Hide();
}

}  // namespace sb
