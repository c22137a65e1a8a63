#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace test {

// Takes the clip events "Count" (a number) and "Say" (a text).
class EventListener : public eng::Component {
    QM_COMPONENT(EventListener)
  public:
    std::vector<float> counts;
    std::vector<std::string> said;
    void Count(float n) { counts.push_back(n); }
    void Say(const std::string& text) { said.push_back(text); }
};

}  // namespace test
