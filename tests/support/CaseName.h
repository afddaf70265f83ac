// Cases of parameterised tests that carry their own name (pszName): CaseName names the test
// instances after them, and GoogleTest prints a case by its name (in failure messages and
// listings) instead of its bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct CaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.pszName;
    }
};

namespace case_name {
// GoogleTest finds a value's operator<< by argument-dependent lookup alone; this one takes any
// case that has a pszName.
template <class T>
auto operator<<(std::ostream& os, const T& value) -> decltype(os << value.pszName) {
    return os << value.pszName;
}
} // namespace case_name

// Cases declared at file scope, and cases in a test file's unnamed namespace (which every
// "namespace {" of that file shares).
using case_name::operator<<;
namespace {
using case_name::operator<<;
} // namespace
