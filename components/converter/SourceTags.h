#pragma once
// Tag texts and header facts that FFmpeg does not hand out directly.
#include "components/converter/ConverterTypes.h"

#include <QString>

struct AVDictionary;

namespace app::conv {

// The seven texts from a file's metadata: ID3, Vorbis comments, APE, ASF and
// RIFF INFO all arrive in FFmpeg's common keys. The container's dictionary is
// asked first, then the stream's (Ogg keeps its comments on the stream).
TagSet tagsFromMetadata(const AVDictionary* container, const AVDictionary* stream);

// The seven texts from the ID3v2 tag of an MP3 file, read by the program's own
// tag reader, which tells the comment frame from a user-defined text frame of
// the same name (FFmpeg files both under "comment", the later one winning):
// the comment as ID3v2CommentText chooses it, the others as the tags editor
// reads them. Each text the tag holds replaces the one in tags; a text the
// tag lacks (an artist only in TPE2, say) stays as FFmpeg gave it. False, and
// tags unchanged, when the file has no ID3v2 tag or it cannot be read.
bool overlayID3v2Tags(const QString& path, TagSet& tags);

// The size in bytes that the "data" chunk of a RIFF WAVE file declares, and
// the bytes the file really holds after the chunk's start. -1 when the file is
// no RIFF WAVE file or declares no usable size (0 or 0xFFFFFFFF while streaming).
qint64 riffDeclaredDataBytes(const QString& path);

} // namespace app::conv
