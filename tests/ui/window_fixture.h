// Tests of TForm1 in a match folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "match/match.h"
#include "tests/ui/match_folder.h"
#include "ui/mainform.h"

namespace vfoot::uitest {

class WindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<ui::TForm1> Open() { return std::make_unique<ui::TForm1>(); }
  std::unique_ptr<ui::TForm1> Open(const MatchSettings& settings) {
    folder.Write(settings);
    return Open();
  }

  MatchFolder folder;
};

}  // namespace vfoot::uitest
