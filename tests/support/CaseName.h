// Names parameterised tests after their cases, for cases that carry their own name (pszName).
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.pszName;
    }
};
