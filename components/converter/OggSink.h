#pragma once
// Ogg Vorbis output through libvorbisenc and libogg, in quality or in
// nominal-bitrate mode, with the seven texts as Vorbis comments.
#include "components/converter/AudioSink.h"
#include "components/converter/SourceReader.h"
#include "base/common/EncoderSettings.h"

#include <memory>

namespace app::conv {

// Keeps the source's rate and channels. Null with *code and *error set when
// the encoder cannot take the settings for this source.
std::unique_ptr<AudioSink> makeOggSink(const OggEncoderSettings& settings, const SourceInfo& source, int* code,
                                       QString* error);

} // namespace app::conv
