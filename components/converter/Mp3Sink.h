#pragma once
// MP3 output through libmp3lame, with every field of the settings record
// mapped onto its LAME setting, ID3v2.3 and ID3v1 tags and the VBR header.
#include "components/converter/AudioSink.h"
#include "components/converter/SourceReader.h"
#include "base/common/EncoderSettings.h"

#include <memory>

namespace app::conv {

// Null with *code and *error set when LAME cannot take the settings as given.
std::unique_ptr<AudioSink> makeMp3Sink(const Mp3EncoderSettings& settings, const SourceInfo& source, int* code,
                                       QString* error);

} // namespace app::conv
