// The whole recording as an on/off trace on a time axis, with the decoded
// characters under the elements they were read from.
#pragma once

#include <string>

#include "report/decoded_recording.h"

namespace report {

std::string traceSvg(const DecodedRecording& decoded);

}  // namespace report
