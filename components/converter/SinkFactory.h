#pragma once
// Picks and sets up the encoder for a conversion's target format.
#include "components/converter/AudioSink.h"
#include "components/converter/ConvertJob.h"
#include "components/converter/SourceReader.h"

#include <memory>

namespace app::conv {

// The sink for the job's target, set up for this source. Null with *code and
// *error set when the target or its settings cannot be encoded.
std::unique_ptr<AudioSink> makeSink(const ConvertJob& job, const SourceInfo& source, int* code, QString* error);

} // namespace app::conv
