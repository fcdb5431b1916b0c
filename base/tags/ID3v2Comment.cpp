/*
 * Picks a tag's comment by trying three searches over its COMM and TXXX frames in turn. Each
 * search goes through firstOf, which decodes frames with readDescribedText and stops at the first
 * acceptable text that is not empty.
 */
#include "base/tags/ID3v2Comment.h"

#include "base/tags/ID3v2Codec.h"
#include "base/tags/cMP3ID3v2.h"

#include <functional>

namespace app {
namespace {

// The text of the first value of the frame that the test accepts.
QString firstOf(const cMP3ID3v2& tag, const char* frame, bool hasLanguage,
                const std::function<bool(const id3v2::DescribedText&)>& accept)
{
    const QString id = QLatin1String(frame);
    // Frame positions run from 1 to TagsInFrame; frames that do not parse as described text are
    // skipped.
    for (int32_t i = 1; i <= tag.TagsInFrame(id); ++i) {
        id3v2::DescribedText d;
        if (!id3v2::readDescribedText(tag.TagData(id, i), hasLanguage, d))
            continue;
        // The text is trimmed before the empty test, so a text of only blanks counts as empty and
        // the search moves on.
        const QString text = d.text.trimmed();
        if (!text.isEmpty() && accept(d))
            return text;
    }
    return {};
}

} // namespace

bool IsPlayerDataComment(const QString& description)
{
    // The prefixes are compared without regard to case, so "ITUNNORM" also matches.
    for (const char* prefix : {"iTun", "MusicMatch_", "Songs-DB_"})
        if (description.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

QString ID3v2CommentText(const cMP3ID3v2& tag)
{
    QString text = firstOf(tag, "COMM", true, [](const id3v2::DescribedText& d) { return d.description.isEmpty(); });
    if (text.isEmpty())
        text = firstOf(tag, "COMM", true,
                       [](const id3v2::DescribedText& d) { return !IsPlayerDataComment(d.description); });
    if (text.isEmpty())
        text = firstOf(tag, "TXXX", false, [](const id3v2::DescribedText& d) {
            return d.description.compare(QLatin1String("comment"), Qt::CaseInsensitive) == 0;
        });
    return text;
}

} // namespace app
