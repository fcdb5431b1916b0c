#pragma once
// The audio file types the program reads, and the six target formats.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "base/common/Boxes.h"

namespace app {

// Which target formats the format boxes offer: 0 at start, 1 once a format
// box has been filled.
inline int32_t g_lDestIncWAV = 0;
inline int32_t g_lDestIncACM = 0;
inline int32_t g_lDestIncMP3 = 0;
inline int32_t g_lDestIncWMA = 0;
inline int32_t g_lDestIncOGG = 0;
inline int32_t g_lDestIncAPE = 0;

// The display texts of the six target formats, by index 0..5; the format
// code the audio controls take is index + 1.
const QStringList& DestinationFormatList();

// The extension of a target format: its display text in front of the first
// " -", in lower case ("wav", "acm", "mp3", "wma", "ogg", "ape"); empty for a
// bad index.
QString DestinationFormatExtension(int32_t index);

// The Open dialog's filter: 12 descriptions each followed by its patterns,
// every text ended by a NUL.
QString GetAudioFilter();

// The extensions the filter names, in lower case, without repeats.
const QStringList& SupportedAudioExtensions();

// True when the name's extension is one the filter names (without case), or
// the name has no extension.
bool SupportAudioFile(const QString& fileName);

// Sets the six switches to 1.
void EnableDestinationFormats();

// EnableDestinationFormats, then empties the box and adds the display text of
// each format whose switch is 1, in index order; selects nothing.
void FillDestinationFormats(IComboBox& box);

// The index 0..5 of the format whose three letters begin the text (without
// case): WAV, ACM, MP3, WMA, OGG, APE; 0 when none does.
int32_t GetDestinationFormatIndex(const QString& text);

} // namespace app
