// Whole screens against their golden PNGs under tests/data, pixel for pixel: the software
// renderer gives the same pixels on every machine. ZOR_UPDATE_GOLDEN=1 writes the rendered
// picture as the new golden.
#pragma once

#include <string>

namespace zor {

class Form;

namespace testing {

// Renders the form at scale 1 and compares it with tests/data/<name>.png. A picture that
// differs is kept with an image of the difference, and the failure names both files.
void expect_matches_golden(const Form& form, const std::string& name);

}  // namespace testing
}  // namespace zor
