/*
 * Reads one audio track of a CD drive or disc image as a byte stream of raw 16-bit stereo samples,
 * and can wrap that stream as an FFmpeg PCM input. open finds the track in the table of contents
 * and picks one of two read paths. Image drives in Auto mode read sectors directly through
 * libcdio, byte-swapped for cdrdao images on little-endian hosts and clipped at the image file's
 * real size; everything else reads through paranoia with retries. Impl holds all of one track's
 * state, and close replaces it whole, keeping only the abort flag. readBytes serves any byte
 * range, reading runs of whole sectors straight into the caller's buffer and caching one sector
 * for partial reads. It records the first failure, so every later read returns -1.
 */
#include "components/cdrip/CdTrackStream.h"

#include "components/cdrip/CdDisc.h"
#include "components/cdrip/CdRipTypes.h"

#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace app::cdrip {
namespace {

// Sectors read from an image in one call.
constexpr int kImageRun = 64;
// Paranoia's tries on one sector before it gives up on it.
constexpr int kParanoiaRetries = 20;
// Each FFmpeg I/O buffer holds sixteen sectors, which is 37,632 bytes.
constexpr int kAvioBufferBytes = kCdSectorBytes * 16;

// Paranoia's callback carries no context: the stream reading on this thread
// notes what it reports here.
thread_local bool t_paranoiaSkipped = false;

// Only a skip counts as a failure; every other mode is ignored.
void paranoiaCallback(long, paranoia_cb_mode_t mode)
{
    if (mode == PARANOIA_CB_SKIP)
        t_paranoiaSkipped = true;
}

// For example, sector 4537 is 60 s plus 37 sectors, shown as 1:00.37. The last field counts 1/75 s
// sectors, not hundredths.
QString positionText(qint64 sector)
{
    const qint64 seconds = sector / kCdSectorsPerSecond;
    return QStringLiteral("%1:%2.%3")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(sector % kCdSectorsPerSecond, 2, 10, QLatin1Char('0'));
}

// Maps the stream's results onto FFmpeg's: 0 becomes end of file, -2 (abort) becomes AVERROR_EXIT
// so it stays distinct from I/O errors, and any other negative becomes EIO.
int readPacket(void* opaque, uint8_t* buf, int size)
{
    const int n = static_cast<CdTrackStream*>(opaque)->readBytes(buf, size);
    if (n > 0)
        return n;
    if (n == 0)
        return AVERROR_EOF;
    return n == -2 ? AVERROR_EXIT : AVERROR(EIO);
}

int64_t seekPacket(void* opaque, int64_t offset, int whence)
{
    auto* s = static_cast<CdTrackStream*>(opaque);
    // AVSEEK_SIZE asks only for the total size, and the position is left unchanged.
    if (whence & AVSEEK_SIZE)
        return s->sizeBytes();
    // AVSEEK_FORCE can be dropped, because every seek here only sets a byte position.
    whence &= ~AVSEEK_FORCE;
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += s->bytePosition();
    else if (whence == SEEK_END)
        target += s->sizeBytes();
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // Targets before 0 or past the track's end are refused with EINVAL; the end itself is allowed.
    return s->seekBytes(target) ? target : AVERROR(EINVAL);
}

} // namespace

// Holds the resources and read state of one open track; destroying it releases the FFmpeg,
// paranoia and libcdio handles.
struct CdTrackStream::Impl {
    CdIo_t* cd = nullptr;
    // drive and paranoia are set only on the paranoia path; while they are null, reads go through
    // cd directly.
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;
    bool swapBytes = false;       // cdrdao images keep their samples big-endian
    qint64 imageLimit = -1;       // sectors an image's data file holds; -1 for a real drive
    QString driveName;
    QString name;                 // the track path
    int track = 0;
    qint64 firstSector = 0;
    qint64 sectors = 0;
    qint64 pos = 0;               // byte position in the track
    qint64 paranoiaNext = -1;     // sector paranoia hands out next
    // Caches one track sector for reads that start mid-sector or ask for less than a whole sector.
    std::vector<uint8_t> sector = std::vector<uint8_t>(kCdSectorBytes);
    qint64 sectorHeld = -1;       // the track sector in `sector`
    // Once set, this stays until close, and every later readBytes returns -1.
    bool failed = false;
    QString error;
    // The flag is not owned and is never freed here; the caller's flag must outlive the reads.
    const std::atomic<bool>* abort = nullptr;
    AVIOContext* avio = nullptr;

    ~Impl() { release(); }

    // Order matters. The FFmpeg context goes first, then paranoia, then the cdda drive, which is
    // closed without freeing cd because it was built on cd. cd is destroyed last.
    void release()
    {
        freeAvio();
        if (paranoia)
            cdio_paranoia_free(paranoia);
        paranoia = nullptr;
        if (drive)
            cdio_cddap_close_no_free_cdio(drive);
        drive = nullptr;
        if (cd)
            cdio_destroy(cd);
        cd = nullptr;
    }

    void freeAvio()
    {
        if (avio) {
            // The buffer is freed through avio->buffer, because FFmpeg may have replaced the
            // buffer that was passed in.
            av_freep(&avio->buffer);
            avio_context_free(&avio);
        }
    }

    bool aborting() const { return abort && abort->load(std::memory_order_relaxed); }

    void fail(qint64 trackSector)
    {
        failed = true;
        error = QStringLiteral("Track %1 of %2 cannot be read at %3 (sector %4 of the track): the disc is "
                               "damaged, dirty or cut short")
                    .arg(track)
                    .arg(driveName, positionText(trackSector))
                    .arg(trackSector);
    }

    // Reads count whole sectors of the track from sector first on; 0, -1 read error, -2 aborted.
    int readSectors(qint64 first, int count, uint8_t* out)
    {
        // Paranoia hands out one sector per call, in order. It is re-seeked only when the wanted
        // sector is not the one it would give next, so a linear read never seeks.
        if (paranoia) {
            for (int i = 0; i < count; ++i) {
                if (aborting())
                    return -2;
                const qint64 s = first + i;
                if (paranoiaNext != s) {
                    // Paranoia works in disc sectors, so firstSector is added to the track sector.
                    cdio_paranoia_seek(paranoia, int32_t(firstSector + s), SEEK_SET);
                    paranoiaNext = s;
                }
                t_paranoiaSkipped = false;
                const int16_t* data = cdio_paranoia_read_limited(paranoia, paranoiaCallback, kParanoiaRetries);
                ++paranoiaNext;
                // A skip means paranoia gave up after its retries, and it counts as a read error.
                // paranoiaNext is reset so the next read seeks afresh.
                if (!data || t_paranoiaSkipped) {
                    paranoiaNext = -1;
                    fail(s);
                    return -1;
                }
                std::memcpy(out + qint64(i) * kCdSectorBytes, data, kCdSectorBytes);
            }
            return 0;
        }
        // Past the end of an image's data file nothing can be read.
        if (imageLimit >= 0 && firstSector + first + count > imageLimit) {
            const int present = int(std::max<qint64>(0, imageLimit - firstSector - first));
            // The recursive call covers only sectors within the limit, so it takes the direct read
            // below.
            if (present > 0 && readSectors(first, present, out) != 0)
                return -1;
            fail(first + present);
            return -1;
        }
        // A failed multi-sector read is retried one sector at a time to name the bad sector. If
        // every single-sector read succeeds, the buffer is full and the read counts as a success.
        if (cdio_read_audio_sectors(cd, out, lsn_t(firstSector + first), unsigned(count)) != DRIVER_OP_SUCCESS) {
            // Find the first sector that cannot be read, for the message.
            for (int i = 0; i < count; ++i) {
                if (cdio_read_audio_sectors(cd, out + qint64(i) * kCdSectorBytes, lsn_t(firstSector + first + i), 1)
                    != DRIVER_OP_SUCCESS) {
                    fail(first + i);
                    return -1;
                }
            }
        }
        // Each 16-bit sample of a cdrdao image is byte-swapped here; data from the paranoia path
        // has already returned above and is never swapped.
        if (swapBytes) {
            auto* p = reinterpret_cast<uint16_t*>(out);
            for (qint64 i = 0, n = qint64(count) * kCdSectorBytes / 2; i < n; ++i)
                p[i] = qbswap(p[i]);
        }
        return 0;
    }

    int readBytes(uint8_t* out, int size)
    {
        if (failed)
            return -1;
        // For example, 18000 sectors give 42,336,000 bytes.
        const qint64 total = sectors * kCdSectorBytes;
        if (pos >= total || size <= 0)
            return 0;
        // want is clipped to the bytes that remain, so a request running past the end returns only
        // what is left.
        const int want = int(std::min<qint64>(size, total - pos));
        int done = 0;
        while (done < want) {
            const qint64 s = pos / kCdSectorBytes;
            const int off = int(pos % kCdSectorBytes);
            int r = 0;
            // Sector-aligned requests of at least one sector go straight into the caller's buffer,
            // up to 64 sectors a call and never past the track. For example, pos 0 and size 10000
            // read 4 sectors (9408 bytes) directly, and the last 592 bytes come through the cache.
            if (off == 0 && want - done >= kCdSectorBytes) {
                const int n = int(std::min<qint64>({(want - done) / kCdSectorBytes, kImageRun, sectors - s}));
                r = readSectors(s, n, out + done);
                if (r == 0) {
                    pos += qint64(n) * kCdSectorBytes;
                    done += n * kCdSectorBytes;
                }
            } else {
                // Consecutive small reads within one sector reuse the cached copy; a failed read
                // empties the cache.
                if (sectorHeld != s) {
                    r = readSectors(s, 1, sector.data());
                    sectorHeld = r == 0 ? s : -1;
                }
                if (r == 0) {
                    const int n = std::min(kCdSectorBytes - off, want - done);
                    std::memcpy(out + done, sector.data() + off, size_t(n));
                    pos += n;
                    done += n;
                }
            }
            // Bytes already copied are returned first. The error then shows on the next call,
            // which finds failed set or the abort flag still raised.
            if (r != 0)
                return done > 0 ? done : r;
        }
        return done;
    }
};

CdTrackStream::CdTrackStream() : d(std::make_unique<Impl>()) {}
CdTrackStream::~CdTrackStream() = default;

bool CdTrackStream::parseTrackPath(const QString& path, QString* drive, int* track)
{
    // For example, '/dev/sr0/Track05.cda' gives drive '/dev/sr0' and track 5. Two or three digits
    // match, but only 1 to 99 pass.
    static const QRegularExpression re(QStringLiteral("^(.+)/Track(\\d{2,3})\\.cda$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(path);
    if (!m.hasMatch())
        return false;
    const int t = m.captured(2).toInt();
    if (t < 1 || t > 99)
        return false;
    *drive = m.captured(1);
    *track = t;
    return true;
}

QString CdTrackStream::trackPath(const QString& drive, int track)
{
    // The number has at least two digits, so track 3 becomes 'Track03.cda', which parseTrackPath
    // reads back.
    return QStringLiteral("%1/Track%2.cda").arg(drive).arg(track, 2, 10, QLatin1Char('0'));
}

int CdTrackStream::open(const QString& path, QString* error)
{
    QString drive;
    int track = 0;
    if (!parseTrackPath(path, &drive, &track)) {
        // close comes first, so a failed open never leaves the previous track readable.
        close();
        *error = QStringLiteral("Not a CD track: %1").arg(path);
        return kErrNoTrack;
    }
    return open(drive, track, error);
}

int CdTrackStream::open(const QString& drive, int track, QString* error, ReadMode mode)
{
    // Any earlier track is closed here, and each failure below closes again, so a nonzero return
    // leaves the stream holding nothing.
    close();
    bool noDisc = false;
    CdIo_t* cd = openCdDrive(drive, &noDisc, error);
    if (!cd)
        return noDisc ? kErrNoDisc : kErrNoDrive;
    // cd is stored at once, so close frees it on any failure below.
    d->cd = cd;
    const CdToc toc = readCdToc(cd);
    if (!toc.disc) {
        close();
        *error = QStringLiteral("There is no disc in %1").arg(drive);
        return kErrNoDisc;
    }
    // Track n is taken as entry n - 1 of the table, counting from the table's first entry.
    if (track < 1 || track > toc.tracks.size()) {
        close();
        *error = QStringLiteral("The disc in %1 has no track %2 (it has %3)").arg(drive).arg(track).arg(toc.tracks.size());
        return kErrNoTrack;
    }
    const CdTrackInfo& info = toc.tracks[track - 1];
    if (!info.audio) {
        close();
        *error = QStringLiteral("Track %1 of %2 is a data track, not audio").arg(track).arg(drive);
        return kErrDataTrack;
    }
    d->driveName = drive;
    d->name = trackPath(drive, track);
    d->track = track;
    d->firstSector = info.firstSector;
    d->sectors = info.sectors;
    // Image drives in Auto mode skip paranoia and read directly; a real drive, or any other mode,
    // goes through paranoia.
    if (isImageDrive(drive) && mode == ReadMode::Auto) {
        d->swapBytes = cdio_get_driver_id(cd) == DRIVER_CDRDAO && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
        d->imageLimit = imageSectorLimit(drive);
        return 0;
    }
    // Library messages are discarded, and the failure reaches the user through this file's own
    // text.
    d->drive = cdio_cddap_identify_cdio(cd, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!d->drive || cdio_cddap_open(d->drive) != 0) {
        close();
        *error = QStringLiteral("The CD drive %1 cannot read audio").arg(drive);
        return kErrNoDrive;
    }
    d->paranoia = cdio_paranoia_init(d->drive);
    if (!d->paranoia) {
        close();
        *error = QStringLiteral("The CD drive %1 cannot read audio").arg(drive);
        return kErrNoDrive;
    }
    // Full checking without the never-skip bit: a sector still bad after kParanoiaRetries is
    // skipped and reported through the callback, not retried forever.
    cdio_paranoia_modeset(d->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    return 0;
}

void CdTrackStream::close()
{
    const std::atomic<bool>* abort = d->abort;
    // The old Impl's destructor frees everything it held. The abort flag is carried over, so
    // setAbortFlag survives a reopen.
    d = std::make_unique<Impl>();
    d->abort = abort;
}

// For example, 18000 sectors give 10,584,000 frames.
qint64 CdTrackStream::frames() const { return d->sectors * kCdFramesPerSector; }
qint64 CdTrackStream::position() const { return d->pos / kCdFrameBytes; }

bool CdTrackStream::seek(qint64 frame) { return seekBytes(frame * kCdFrameBytes); }

bool CdTrackStream::seekBytes(qint64 position)
{
    // Any byte offset up to and including the end is accepted, whether or not it falls on a frame
    // or sector boundary.
    if (position < 0 || position > sizeBytes())
        return false;
    // The cached sector is kept, because it is keyed by track sector and stays correct after a
    // seek.
    d->pos = position;
    return true;
}

qint64 CdTrackStream::sizeBytes() const { return d->sectors * kCdSectorBytes; }
qint64 CdTrackStream::bytePosition() const { return d->pos; }

qint64 CdTrackStream::read(int16_t* out, qint64 maxFrames)
{
    // The byte count is capped at a whole number of sectors below INT_MAX, because readBytes takes
    // an int.
    const qint64 bytes = std::min<qint64>(maxFrames * kCdFrameBytes, INT_MAX / kCdSectorBytes * kCdSectorBytes);
    const int n = d->readBytes(reinterpret_cast<uint8_t*>(out), int(bytes));
    // Frames read before an error are returned; -1 comes only when nothing was read, and an abort
    // maps to it too.
    return n < 0 ? -1 : n / kCdFrameBytes;
}

int CdTrackStream::readBytes(uint8_t* out, int size) { return d->readBytes(out, size); }

bool CdTrackStream::failed() const { return d->failed; }
QString CdTrackStream::errorText() const { return d->error; }

// The flag applies to the current Impl and, through close, to every later one.
void CdTrackStream::setAbortFlag(const std::atomic<bool>* abort) { d->abort = abort; }

AVFormatContext* CdTrackStream::openFormatContext(QString* error)
{
    // cd is set only while a track is open, so it marks an open track.
    if (!d->cd) {
        *error = QStringLiteral("No CD track is open");
        return nullptr;
    }
    // Each call builds a new I/O context and frees the one from any earlier call.
    d->freeAvio();
    auto* buffer = static_cast<unsigned char*>(av_malloc(kAvioBufferBytes));
    // The write flag is 0 and there is no write callback, so the context only reads, through
    // readPacket and seekPacket with this stream as opaque.
    if (buffer)
        d->avio = avio_alloc_context(buffer, kAvioBufferBytes, 0, this, readPacket, nullptr, seekPacket);
    if (!d->avio) {
        av_free(buffer);
        *error = QStringLiteral("Out of memory while opening %1").arg(d->name);
        return nullptr;
    }
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt) {
        *error = QStringLiteral("Out of memory while opening %1").arg(d->name);
        return nullptr;
    }
    fmt->pb = d->avio;
    // With the custom-I/O flag set, avformat_close_input leaves pb alone; Impl frees it.
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The bytes readBytes returns are taken as host-order 16-bit samples, so the raw PCM demuxer
    // for the host's byte order is chosen.
    const AVInputFormat* raw = av_find_input_format(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "s16le" : "s16be");
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "sample_rate", kCdSampleRate, 0);
    av_dict_set(&options, "ch_layout", "stereo", 0);
    // The track path is only a name for FFmpeg's messages; the data itself comes through pb.
    const int r = avformat_open_input(&fmt, d->name.toUtf8().constData(), raw, &options);
    av_dict_free(&options);
    if (r < 0) {
        *error = QStringLiteral("The CD track %1 cannot be opened for decoding").arg(d->name);
        return nullptr;
    }
    return fmt;
}

} // namespace app::cdrip
