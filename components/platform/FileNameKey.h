#pragma once
// Key filter for the name boxes: swallows a character that a file name may
// not hold and explains why in a balloon on the box.
#include <QString>
#include <cstdint>

class QWidget;

namespace app {

// The balloon's text: "Illegal name.", an empty line, and the list of
// characters that are not allowed.
QString IllegalNameMessage();

// When keyAscii is one of / \ : ? * < > " |, shows the balloon on textBox
// and sets keyAscii to 0; otherwise changes nothing.
void ValidateFileNameKey(QWidget* textBox, int16_t& keyAscii);

} // namespace app
