#include "tests/support/recorder.h"

#include "engine/scene/fields.h"

namespace test {

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> j;
    return j;
}

QM_COMPONENT_TYPE(Recorder, eng::ExecutionOrder::Default,
                  f("label", &Recorder::label)("number", &Recorder::number)("target",
                                                                            &Recorder::target));

}  // namespace test
