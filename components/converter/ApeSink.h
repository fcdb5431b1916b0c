#pragma once
// Monkey's Audio output through the project's own APE encoder.
#if __has_include("components/apeenc/ApeWriter.h")
#include "components/converter/AudioSink.h"
#include "components/converter/SourceReader.h"

#include <memory>

namespace app::conv {

// Keeps the source's rate, and its channels up to two; 16 bits. level 0..4.
std::unique_ptr<AudioSink> makeApeSink(int level, const SourceInfo& source, int* code, QString* error);

} // namespace app::conv
#endif
