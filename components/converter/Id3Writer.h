#pragma once
// ID3 tags for the MP3 output: an ID3v2.3 tag for the front of the file and
// an ID3v1.1 tag for its end, both holding the seven tag texts.
#include "components/converter/ConverterTypes.h"

#include <QByteArray>

namespace app::conv {

// Empty when every text is empty. Texts that Latin-1 cannot hold are written as UTF-16.
QByteArray id3v2Tag(const TagSet& tags);

// The 128-byte tag; texts are cut to their fields and carried in Latin-1.
// Empty when every text is empty.
QByteArray id3v1Tag(const TagSet& tags);

} // namespace app::conv
