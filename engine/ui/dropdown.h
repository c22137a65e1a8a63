#pragma once
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/ui/actions.h"
#include "engine/ui/selectable.h"
#include "engine/ui/value_event.h"

namespace eng::ui {

// A drop-down list: shows the chosen option; a click opens the list of
// options over everything else on the screen, a click on a row chooses it, a
// click beside the list closes it. The value is the chosen option's index, -1
// for none. `onValueChanged` (then the template's calls, given the index and
// the option's text) follows every change made by the user or by setValue.
class Dropdown final : public Selectable {
    QM_COMPONENT(Dropdown)
  public:
    std::vector<std::string> options;
    float fontSize = 32;
    Color boxColor{0.20f, 0.23f, 0.29f, 1};
    Color listColor{0.15f, 0.17f, 0.22f, 0.98f};
    Color textColor{0.91f, 0.93f, 0.95f, 1};
    Color highlightColor{0.31f, 0.64f, 1.0f, 1};
    ValueEvent<int> onValueChanged;
    TemplateCalls changeCalls;

    int value() const;
    void setValue(int index);
    void setValueWithoutNotify(int index) { value_ = index; }
    // The chosen option's text; "" for none.
    std::string selectedText() const;
    // The first option with this text, or -1.
    int indexOf(const std::string& option) const;

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded && !options.empty(); }
    // Where the open list's rows go, below the box or above it when the
    // screen has no room below.
    std::vector<ScreenRect> rowRects(const ScreenRect& box, float screenHeight) const;

    void onDisabled() override;

  protected:
    void clicked(const PointerEvent& e) override;

  private:
    int value_ = -1;
    bool expanded_ = false;
};

}  // namespace eng::ui
