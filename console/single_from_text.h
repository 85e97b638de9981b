// A typed or read number as the single-precision value the programs keep.
#pragma once

#include <string_view>

namespace console {

// parse_number of the text, held to the single-precision range (1E+50 gives the
// largest single) so that a reply or a file value never becomes infinite.
float single_from_text(std::string_view s);

}  // namespace console
