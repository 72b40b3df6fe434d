/*
 * Checks how a label derives its content size from its text, font size or cell size, and kerning,
 * and what creation gives when the character map's picture is missing.
 */
#include "engine/Label.h"

#include "engine/AssetPolicy.h"
#include "testkit/Stage.h"

namespace {

class LabelTest : public tk::Stage {};

TEST_F(LabelTest, ALabelKeepsItsStringAndSizesToIt) {
    eng::Label* score = eng::Label::create_with_system_font("0", "Arial", 30);
    score->set_string("12345");
    EXPECT_EQ(score->string(), "12345");
    // Each character counts half the font size in width: 5 * 15 = 75.
    EXPECT_EQ(score->content_size(), eng::Size(75, 30));
    EXPECT_EQ(score->kind(), eng::Label::Kind::kSystemFont);
}

TEST_F(LabelTest, ACharacterMapLabelIsOneCellPerCharacterWithItsKerning) {
    eng::Label* label = eng::Label::create_with_char_map("number/none.png", 20, 27, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind(), eng::Label::Kind::kCharMap);
    EXPECT_EQ(label->font(), "number/none.png");
    EXPECT_EQ(label->item_width(), 20);
    EXPECT_EQ(label->item_height(), 27);
    EXPECT_EQ(label->start_char(), '0');
    EXPECT_EQ(label->string(), "");
    EXPECT_EQ(label->content_size(), eng::Size(0, 27));

    // Width is n cells of 20 plus the kerning in each of the n - 1 gaps: "123" at -3 is 60 - 6 =
    // 54, "1234" at 2 is 80 + 6 = 86. Empty text has no gaps, so its width is 0 and not 3.
    const struct {
        const char* text;
        float kerning;
        float width;
    } cases[] = {
        {"7", -3, 20}, {"123", 0, 60}, {"123", -3, 54}, {"1234", 2, 86}, {"", -3, 0},
    };
    for (const auto& c : cases) {
        label->set_additional_kerning(c.kerning);
        label->set_string(c.text);
        EXPECT_EQ(label->content_size(), eng::Size(c.width, 27)) << c.text << " " << c.kerning;
    }
    // Kerning widens the gaps of the other kinds too.
    eng::Label* text = eng::Label::create_with_system_font("abc", "Arial", 20);
    text->set_additional_kerning(1);
    // 3 * 10 for the characters plus 2 gaps of 1 gives 32.
    EXPECT_EQ(text->content_size(), eng::Size(32, 20));
}

TEST_F(LabelTest, ACharacterMapWithoutItsPictureFollowsTheAssetPolicy) {
    eng::AssetPolicy::set_strict(true);
    EXPECT_EQ(eng::Label::create_with_char_map("number/none.png", 20, 27, '0'), nullptr);
    eng::AssetPolicy::set_strict(false);
    EXPECT_NE(eng::Label::create_with_char_map("number/none.png", 20, 27, '0'), nullptr);
    EXPECT_EQ(eng::AssetPolicy::missing(), std::vector<std::string>{"number/none.png"});
}

}  // namespace
