#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using namespace eng::ui;

struct WidgetEventsTest : ::testing::Test {
    test::UiScene ui;
    template <class W>
    W* widget(const std::string& type, const std::string& fields = "{}") {
        auto* root = ui.build(R"({"name": "W", "components": [{"type": ")" + type +
                              R"(", "fields": )" + fields + "}]}");
        return root->getComponent<W>();
    }
};

TEST_F(WidgetEventsTest, ValueWidgetsNotifyOnRealChangesOnlyAndNeverWhenSetQuietly) {
    std::vector<std::string> heard;
    auto* sw = widget<Switch>("Switch");
    sw->onValueChanged.add(this, [&](bool v) { heard.push_back(v ? "on" : "off"); });
    sw->setIsOn(true);
    sw->setIsOn(true);
    sw->setIsOnWithoutNotify(false);
    EXPECT_FALSE(sw->isOn());

    auto* slider = widget<Slider>("Slider", R"({"minValue": 0, "maxValue": 10})");
    slider->onValueChanged.add(this, [&](float v) { heard.push_back(std::to_string(int(v))); });
    slider->setValue(4);
    slider->setValue(4);
    slider->setValue(25);  // clamped to the top
    slider->setValueWithoutNotify(2);
    EXPECT_EQ(slider->value(), 2);

    auto* drop = widget<Dropdown>("Dropdown", R"({"options": ["a", "b"]})");
    drop->onValueChanged.add(this, [&](int v) { heard.push_back("#" + std::to_string(v)); });
    drop->setValue(1);
    drop->setValueWithoutNotify(0);
    EXPECT_EQ(drop->selectedText(), "a");

    auto* field = widget<TextField>("TextField", R"({"characterLimit": 3})");
    field->onValueChanged.add(this, [&](const std::string& t) { heard.push_back("=" + t); });
    field->onEndEdit.add(this, [&](const std::string& t) { heard.push_back("end " + t); });
    field->beginEdit();
    field->setText("привет");  // cut by characters, not bytes
    field->endEdit();
    field->setTextWithoutNotify("x");

    EXPECT_EQ(heard, (std::vector<std::string>{"on", "4", "10", "#1", "=при", "end при"}));
}

TEST_F(WidgetEventsTest, SliderKeepsItsRangeAndWholeNumbersWhateverTheFieldOrder) {
    // Fields load in name order, so "value" arrives before "wholeNumbers".
    auto* s = widget<Slider>(
        "Slider", R"({"value": 7.6, "minValue": -5, "maxValue": 5, "wholeNumbers": true})");
    EXPECT_EQ(s->value(), 5);
    s->setValueWithoutNotify(-2.4f);
    EXPECT_EQ(s->value(), -2);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
}

TEST_F(WidgetEventsTest, CodeListenersRunBeforeTheTemplatesCalls) {
    auto* root = ui.build(R"({"name": "Root", "children": [
        {"name": "Target"},
        {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "../Target", "call": "GameObject.SetActive", "number": 0}]}}]}]})");
    auto* target = root->transform().find("Target");
    auto* button = root->transform().find("B")->gameObject().getComponent<Button>();
    bool targetActiveWhenHeard = false;
    button->onClick.add(this, [&] { targetActiveWhenHeard = target->gameObject().activeSelf(); });
    button->click();
    EXPECT_TRUE(targetActiveWhenHeard);
    EXPECT_FALSE(target->gameObject().activeSelf());
}

TEST_F(WidgetEventsTest, UnknownActionsAreTemplateErrors) {
    EXPECT_THROW(ui.build(R"({"name": "B", "components": [{"type": "Button", "fields":
                             {"onClick": [{"call": "Nothing.Here"}]}}]})"),
                 eng::TemplateError);
}

TEST_F(WidgetEventsTest, AHeldButtonActsEveryFrameUntilLetGo) {
    auto* button = widget<Button>("Button");
    ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}]})");
    button->gameObject().transform().setParent(&ui.scene.find("/Canvas")->transform());
    int held = 0, clicks = 0;
    button->whileHeld.add(this, [&] { ++held; });
    button->onClick.add(this, [&] { ++clicks; });
    ui.pointer({960, 540}, true);  // the frame of the press counts
    for (int i = 0; i < 3; ++i) ui.scene.frame(ui.kFrame);
    ui.pointer({960, 540}, false);
    ui.scene.frame(ui.kFrame);
    EXPECT_EQ(held, 4);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
