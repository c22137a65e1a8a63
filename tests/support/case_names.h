#pragma once
#include <gtest/gtest.h>

#include <string>

namespace test {

// Names each case of a parameterised test after its `name` field, so test names stay readable
// and the same from run to run.
struct ByCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace test
