// Readable names for table-driven test cases: the case's own `name`, with
// everything but letters and digits turned into underscores.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace korrandel {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
    std::string name = param.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) {
        ch = '_';
      }
    }
    return name;
  }
};

}  // namespace korrandel
