#pragma once
// The widget-free rules of the Audio Splitter and the Audio Joiner: how a
// source is cut into parts, the part and joined file names.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QList>
#include <cstdint>
#include <optional>

namespace app {

// One part of a split: range start and length in whole seconds; a length of
// 0 runs to the end of the source.
struct SplitPart {
    int32_t start = 0;
    int32_t length = 0;
};

// How a source is cut: the part length, every part's range, and the maximum
// of the whole-job bar (100 a part that is cut).
struct SplitPlan {
    int32_t partLength = 0;
    QList<SplitPart> parts;
    int32_t barMaximum = 0;
};

// The refusal of a split whose value or source gives no part of a second
// or more (7 blanks at the end, as the message box shows it).
QString SourceTooSmallMessage();

// Plans the split of a source of sourceMs milliseconds, by the number of
// parts (byParts) or by seconds a part, from the text typed into the box.
// Parts start at 0, L, 2L, ... and every part but the last asks for L
// seconds.
// - By N parts: exactly N parts. L is the source's seconds divided by N,
//   rounded to the nearest whole second (a half to even), or rounded down
//   where N - 1 parts of the rounded length would take the whole source
//   (6 s in 4 parts: L = 1); the last part runs to the end of the source
//   (61.5 s in 6: five of 10 s and one of 11.5 s).
// - By seconds: L is the value rounded; parts follow while the start lies
//   before the end of the source, the last asking only for what is left
//   (whole seconds, rounded up).
// Refused (nothing): a number of parts that is not a whole number of at
// least 1, a seconds value under 1 or not a number, a part length under 1,
// or a seconds value that reaches the whole source.
std::optional<SplitPlan> PlanSplit(int32_t sourceMs, bool byParts, const QString& valueText);

// "Part_", the part number, "_", the source's name without its extension,
// "." and the first three letters of the target format's text as they stand
// (MP3, and ACM for the ACM target); the source's name is cleaned so the
// file stays in its folder.
QString GetPartFileName(int32_t partNumber, const QString& sourceFile, const QString& targetFormatText);

// The joined file's name from the name box's pattern: "[source_extension]"
// (the lower-cased extension of the pattern itself), "[dest_extension]" (the
// target's real extension), "[time]" (HH-MM-SS) and "[date]" (short date,
// "/" to "-"), every occurrence, in this order.
QString GetJoinedFileName(const QString& pattern, const QString& targetFormatText, const QDateTime& now,
                          const QLocale& locale);

} // namespace app
