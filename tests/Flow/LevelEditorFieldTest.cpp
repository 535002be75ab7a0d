// The level editor's number field (IntInputField): what a typed text becomes, through a real
// input field whose value-changed event is bound to it as the editor scene binds it.
#include <gtest/gtest.h>

#include "Engine/SceneObject.h"
#include "Engine/UI/InputField.h"
#include "EngineFixture.h"
#include "Flow/IntInputField.h"

namespace {

class LevelEditorFieldTest : public EngineTest {
protected:
    // A field on its own object with the number rule bound to its changes; started.
    Engine::InputField& MakeField(int minValue, int maxValue, int digits) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Field");
        auto* field = object->AddComponent<Engine::InputField>();
        auto* number = object->AddComponent<IntInputField>();
        number->minValue = minValue;
        number->maxValue = maxValue;
        number->numberOfFormat = digits;
        field->onValueChanged.AddListener([number, field, this](const std::string& text) {
            number->OnValueChanged(text);
            seen.push_back(field->GetText());
        });
        RunFrames(1);
        return *field;
    }
    std::vector<std::string> seen; // the field's text after each change the listeners heard of
};

TEST_F(LevelEditorFieldTest, TypedTextBecomesABoundedZeroPaddedNumber) {
    struct Case {
        int minValue, maxValue, digits;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {1, 10, 2, "7", "07"},      {1, 10, 2, "123", "10"},         {1, 10, 2, "abc", "01"}, {1, 10, 2, "-5", "01"},
        {1, 10, 2, "", ""},         {1, 10, 2, " 8 ", "08"},         {1, 10, 2, "+3", "03"},  {1, 10, 2, "4x", "01"},
        {1, 10, 2, "10", "10"},     {1, 10, 2, "99999999999", "01"}, // too big to be a number: 0
        {0, 199, 3, "42", "042"},   {0, 199, 0, "007", "7"},         {0, 199, -1, "5", "5"},  {-10, 10, 2, "-5", "-05"},
        {-10, 10, 2, "-50", "-10"},
    };
    for (const Case& c : cases) {
        Engine::InputField& field = MakeField(c.minValue, c.maxValue, c.digits);
        field.SetText("seed"); // a different text first, so that the case's text is a change
        field.SetText(c.typed);
        EXPECT_EQ(field.GetText(), c.shown)
            << c.typed << " in " << c.minValue << ".." << c.maxValue << ", " << c.digits << " digits";
    }
}

TEST_F(LevelEditorFieldTest, TypingDigitByDigitKeepsTheFieldANumber) {
    Engine::InputField& field = MakeField(0, 199, 2);
    field.Type("1");
    EXPECT_EQ(field.GetText(), "01");
    field.Type("5");
    EXPECT_EQ(field.GetText(), "15") << "the padded text and the new digit read as one number";
    field.SetText("");
    EXPECT_EQ(field.GetText(), "") << "an emptied field stays empty, ready for new digits";
}

TEST_F(LevelEditorFieldTest, BoundsThatCannotBeMetRewriteOnceInsteadOfForEver) {
    // The construction defaults: minValue 1 above maxValue 0.
    Engine::InputField& field = MakeField(1, 0, 2);
    seen.clear();
    field.SetText("5");
    EXPECT_EQ(field.GetText(), "00") << "not below the minimum, so lowered to the maximum";
    EXPECT_EQ(seen, (std::vector<std::string>{"00", "00"})) << "the rewrite's own change is heard, not rewritten";
    field.SetText("abc");
    EXPECT_EQ(field.GetText(), "01");
}

} // namespace
