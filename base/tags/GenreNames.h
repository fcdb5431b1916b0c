#pragma once
// The table of ID3 genre names, shared by cMP3ID3v1 and cMP3ID3v2.
#include <QString>
#include <cstdint>

namespace app {

// The name of a genre code; an empty text for 123 and for 148 to 255.
QString ID3GenreName(uint8_t code);

// The code whose name matches text when letter case, blanks and punctuation
// are ignored ("hip-hop" finds "Hip Hop"); -1 when none does.
int ID3GenreCodeByName(const QString& text);

} // namespace app
