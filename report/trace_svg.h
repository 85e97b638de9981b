// The whole recording as an on/off trace on a time axis, with the decoded
// characters under the elements they were read from and, with a score, every
// element of a timing fault marked and labelled with its width in elements.
#pragma once

#include <string>

#include "report/decoded_recording.h"
#include "report/scoring.h"

namespace report {

std::string traceSvg(const DecodedRecording& decoded, const Score* score = nullptr);

}  // namespace report
