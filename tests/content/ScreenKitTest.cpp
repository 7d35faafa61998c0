// The screen kit's buttons with an icon: the icon and the text sit side by side as one group centred
// on the button, a fixed gap apart, measured on the real text, also after the text changes (a price
// set once the list is built, a count going up).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/ScreenKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestScene.h"

namespace sb {
namespace {

struct Span {
    float left, right;
};

Span SpanOf(GameObject& o) {
    std::array<Vector2, 4> c{};
    EXPECT_TRUE(UiRect::Of(o).ScreenCorners(c));
    return {c[0].x, c[2].x};
}

Image* IconOf(Button& button) {
    for (Transform* child : button.GetTransform().Children())
        if (child->Owner().Name() == "Icon") return child->Owner().Find<Image>();
    return nullptr;
}

TEST(KitButton, TheIconAndTheTextFormOneCentredGroupAFixedGapApartWhateverTheText) {
    struct Case {
        const char* first;
        const char* later;
        float font;
        Vector2 size;
    } cases[] = {
        {"RESUME", "RESUME", kit::type::kHeading, {560, 150}},  // wide letters the glyph count underrates
        {"0", "150", 36, {230, 110}},                           // a price set after the list is built
        {"x2", "x2", kit::type::kHeading, {400, 140}},
        {"0/0", "2/3", kit::type::kHeading, {560, 150}},
        {"FREE", "9999", 34, {230, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " -> " + c.later);
        test::UiTestScene scene;
        ASSERT_NE(scene.Ui().Fonts().DefaultBold(), nullptr) << "the test needs the shipped faces";
        Button& button =
            kit::MakeKitButton(scene.world, "Button", &scene.Root(), c.first, {0, 0}, c.size,
                               kit::ButtonStyle::Of(Color::White(), true, kit::Icon::Coin, c.font));
        Label* label = kit::ButtonLabel(button);
        Image* icon = IconOf(button);
        ASSERT_TRUE(label && icon);
        for (const char* text : {c.first, c.later}) {
            label->SetText(text);
            scene.Idle(1);
            const float scale = scene.canvas->ScaleFactor();
            const Span face = SpanOf(button.Owner());
            const Span mark = SpanOf(icon->Owner());
            const Span box = SpanOf(label->Owner());
            const float textWidth = label->PreferredSize().x * scale;
            // The text is centred in its box.
            const float textLeft = (box.left + box.right) / 2 - textWidth / 2;
            const float textRight = textLeft + textWidth;
            EXPECT_NEAR(textLeft - mark.right, IconLabelRow::kGap * scale, 1.0f) << text;
            EXPECT_NEAR((mark.left + textRight) / 2, (face.left + face.right) / 2, 1.0f) << text;
            EXPECT_GT(mark.left, face.left) << text;
            EXPECT_LT(textRight, face.right) << text;
        }
    }
}

}  // namespace
}  // namespace sb
