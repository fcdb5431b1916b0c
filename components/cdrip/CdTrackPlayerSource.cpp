/*
 * Adapts a CdTrackStream to the player's PlayerSource interface. open parses the track path and
 * fixes the format at 44.1 kHz interleaved 16-bit stereo, and read hands out eight-sector blocks
 * from one reused buffer. registerCdTrackPlayback installs an opener that claims only CD track
 * paths, and cdTrackDriveExists checks the drive or image file a track path names.
 */
#include "components/cdrip/CdTrackPlayerSource.h"

#include "components/cdrip/CdTrackStream.h"

#include <QFileInfo>
#include <vector>

namespace app::cdrip {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Frames handed out per read: eight sectors, about 0.1 s.
constexpr qint64 kBlockFrames = 588 * 8;
// 44100 frames of 2 x 16 bits a second.
constexpr int32_t kCdKbps = 1411;

// The player reads in order through read and repositions only with seek. m_atEnd covers seeks at
// or past the end of the track, which the stream accepts only up to its exact end.
class CdTrackPlayerSource final : public PlayerSource {
public:
    bool open(const QString& path, QString* error)
    {
        if (m_stream.open(path, error) != 0)
            return false;
        m_info.sampleRate = kRate;
        m_info.channels = kChannels;
        m_info.sampleFormat = AV_SAMPLE_FMT_S16;
        // For example, a track of 18000 sectors is 18000 x 588 = 10,584,000 frames, which is 240.0
        // s.
        m_info.seconds = double(m_stream.frames()) / kRate;
        m_info.bitrateKbps = kCdKbps;
        // The buffer is one interleaved plane of 4704 stereo frames, which is 9408 samples.
        m_buffer.resize(size_t(kBlockFrames) * kChannels);
        return true;
    }

    const PlayerSourceInfo& info() const override { return m_info; }

    int read(const uint8_t* const** planes) override
    {
        if (m_atEnd)
            return 0;
        // Near the track's end the stream may return fewer frames than asked, and any negative
        // result is passed to the player as -1.
        const qint64 n = m_stream.read(m_buffer.data(), kBlockFrames);
        if (n <= 0)
            return n == 0 ? 0 : -1;
        // The handed-out pointer points into m_buffer, whose contents the next read overwrites.
        m_plane = reinterpret_cast<const uint8_t*>(m_buffer.data());
        *planes = &m_plane;
        return int(n);
    }

    bool seek(int64_t frame) override
    {
        if (frame < 0)
            return false;
        // A place at or past the end of the track is its end: nothing more to play.
        m_atEnd = frame >= m_stream.frames();
        // A seek back inside the track clears m_atEnd, so playback resumes from the new place.
        return m_atEnd || m_stream.seek(frame);
    }

private:
    CdTrackStream m_stream;
    PlayerSourceInfo m_info;
    std::vector<int16_t> m_buffer;
    const uint8_t* m_plane = nullptr;
    bool m_atEnd = false;
};

} // namespace

PlayerSourceResult openCdTrackPlayerSource(const QString& path)
{
    PlayerSourceResult r;
    auto source = std::make_unique<CdTrackPlayerSource>();
    QString error;
    // Every open failure, whatever the stream's code, becomes kPlayerCdUnreadable, and the
    // stream's text goes into detail.
    if (!source->open(path, &error)) {
        r.code = kPlayerCdUnreadable;
        r.detail = error;
        return r;
    }
    r.source = std::move(source);
    return r;
}

void registerCdTrackPlayback()
{
    static bool registered = false;
    // Later calls return here, so the player's opener list gets this opener only once.
    if (registered)
        return;
    registered = true;
    registerPlayerSourceOpener([](const QString& path, PlayerSourceResult* r) {
        // Returning false lets other openers try the path; true means this opener answered, even
        // when r holds an error.
        if (!isCdTrackPath(path))
            return false;
        *r = openCdTrackPlayerSource(path);
        return true;
    });
}

bool cdTrackDriveExists(const QString& path)
{
    QString drive;
    int track = 0;
    if (!CdTrackStream::parseTrackPath(path, &drive, &track))
        return false;
    // Only the drive part is checked; the track number and the presence of a disc are not.
    return QFileInfo::exists(drive);
}

} // namespace app::cdrip
