/*
 * Keeps a process-wide list of opener callbacks and sends each path to the newest opener that
 * claims it. Paths no opener claims go to the CD-track check and then to FFmpeg.
 */
#include "components/player/PlayerSource.h"

#include "components/player/FfmpegPlayerSource.h"

#include <QRegularExpression>
#include <vector>

namespace app {
namespace {

std::vector<PlayerSourceOpener>& openers()
{
    // The function-local static is built on first use, so registering works from any static
    // initialiser.
    static std::vector<PlayerSourceOpener> list;
    return list;
}

} // namespace

void registerPlayerSourceOpener(PlayerSourceOpener opener)
{
    if (opener)
        openers().push_back(std::move(opener));
}

void clearPlayerSourceOpeners()
{
    openers().clear();
}

bool isCdTrackPath(const QString& path)
{
    static const QRegularExpression track(QStringLiteral("/Track\\d+\\.cda$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return track.match(path).hasMatch();
}

PlayerSourceResult openPlayerSource(const QString& path)
{
    const auto& list = openers();
    // The list is walked in reverse, so the opener added last is asked first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        PlayerSourceResult r;
        if ((*it)(path, &r)) {
            // An opener that claims a path but gives neither a source nor a failure code is
            // reported as kPlayerNotAudio, so a caller never sees kPlayerOk without a source.
            if (!r.source && r.code == kPlayerOk)
                r.code = kPlayerNotAudio;
            return r;
        }
    }
    if (isCdTrackPath(path)) {
        PlayerSourceResult r;
        r.code = kPlayerNoCdReader;
        return r;
    }
    return openFfmpegPlayerSource(path);
}

} // namespace app
