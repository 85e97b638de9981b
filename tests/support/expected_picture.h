// Comparing a screen picture with a stored PNG under tests/data/, whole and pixel for
// pixel. On a difference the actual picture and a difference image are written beside
// the test binary and named in the failure. FISTLAB_UPDATE_EXPECTED=1 writes the
// stored picture from the programs as they are.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pc/screen.h"

namespace test_support {

// Whether `actual` is the stored picture, every pixel; for EXPECT_TRUE.
::testing::AssertionResult matches_picture(const pc::Picture& actual, const std::string& name);

}  // namespace test_support
