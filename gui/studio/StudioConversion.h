#pragma once
// One file through the one-file conversion window, as the Audio Analyser and
// Text To Speech run it: load the window, hand over the paths (and, for a
// target format, its text), show it modally and tell whether the file was
// made. The window raises the conversion's aborted flag whenever a run ends
// without the file (aborted, failed, or its window closed); an error of the
// converter control is kept so that the caller can say why.
#include <QString>
#include <optional>

class QWidget;

namespace app {

struct OneFileConversion {
    bool made = false;    // the conversion finished and the file is there
    QString error;        // the converter's error text and code, when it failed
};

// target: the text of a target format ("MP3 - ..."), or nothing for WAV with
// the WAV settings and no tags. busy: the window whose hourglass is reset
// before the conversion window shows (may be null).
OneFileConversion ConvertOneFile(const QString& source, const QString& destination,
                                 const std::optional<QString>& target, QWidget* busy);

} // namespace app
