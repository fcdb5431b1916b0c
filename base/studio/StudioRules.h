#pragma once
// The texts and names of the Audio Analyser and Text To Speech windows,
// without widgets: the selection labels, reading a label back, the Save As
// extension of a target format and the name of a speech file added to a list.
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace app {

// Milliseconds as the analyser's time labels show them: the number, " ms [",
// the whole seconds (halves to even) as H:MM:SS and "]"; 2500 gives
// "2500 ms [0:00:02]".
QString AnalyserTimeText(int64_t ms);

// The number before the first blank of a time label; 0 when it holds none.
int32_t AnalyserLabelMs(const QString& label);

// The first three letters of a target-format text, in small letters: the
// extension the Save As dialog of Text To Speech offers ("wav", "acm", ...).
QString SpeechDialogExtension(const QString& targetText);


// The name Text To Speech gives the file it adds to the list: "TTS_", the
// time as HH:MM:SS, "_", the date in the system's short form, "." and the
// target's real extension, with the characters not fit for a file name
// (":", "/", blanks ...) turned into "-": "TTS_14-05-09_13-12-2026.mp3".
QString SpeechItemFileName(const QDateTime& now, const QString& targetText);

} // namespace app
