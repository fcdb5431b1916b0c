// The only file that includes libburn.h (see LibburnDrive.h).
#include "components/burner/LibburnDrive.h"

#include "components/burner/CdAudio.h"
#include "base/common/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <mutex>
#include <thread>

#include <libburn/libburn.h>

namespace app::burn {

namespace {

using ::burn::burn_disc;
using ::burn::burn_drive;
using ::burn::burn_drive_info;
using ::burn::burn_progress;
using ::burn::burn_session;
using ::burn::burn_track;
using ::burn::burn_write_opts;

// The newest message of SORRY or worse that libburn queued (empty when none).
QString takeBurnMessage()
{
    // Each successful call pops one queued message, so the loop empties the queue and only the
    // newest text survives in `last`.
    QString last;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    int code = 0;
    int osErrno = 0;
    // Held in a writable char array rather than passed as a literal, because the call takes a
    // plain char pointer for the minimum severity.
    char minimum[] = "SORRY";
    while (::burn::burn_msgs_obtain(minimum, &code, text, &osErrno, severity) > 0)
        last = QString::fromLocal8Bit(text);
    return last;
}

// The fallback text, with libburn's newest complaint behind it when there is one.
QString burnMessage(const QString& fallback)
{
    const QString last = takeBurnMessage();
    // With fallback "The drive cannot be opened." and a queued message "x", the result is "The
    // drive cannot be opened. (x)". With no message, the fallback comes back unchanged.
    return last.isEmpty() ? fallback : fallback + QStringLiteral(" (") + last + QLatin1Char(')');
}

// Throws away every queued message so that a later takeBurnMessage sees only what libburn said
// after this point. poll relies on startWrite draining just before the write starts.
void drainMessages()
{
    takeBurnMessage();
}


// Maps a libburn profile number to a medium kind. 0 gives None and any unlisted number gives
// Other; medium() turns None into Other whenever a disc is present.
MediumKind kindOfProfile(int profile)
{
    switch (profile) {
    case 0x09: return MediumKind::CdR;
    case 0x0a: return MediumKind::CdRw;
    case 0x11: case 0x15: case 0x1b: case 0x2b: return MediumKind::DvdR;
    case 0x13: case 0x14: case 0x1a: case 0x2a: return MediumKind::DvdRw;
    case 0x12: return MediumKind::DvdRam;
    case 0x41: case 0x42: return MediumKind::BdR;
    case 0x43: return MediumKind::BdRe;
    case 0: return MediumKind::None;
    default: return MediumKind::Other;
    }
}

// Polls every 50 ms with no time limit and returns only once libburn reports the drive idle.
void waitUntilIdle(burn_drive* d)
{
    burn_progress p;
    while (::burn::burn_drive_get_status(d, &p) != ::burn::BURN_DRIVE_IDLE)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// A drive handle grabbed from the scan list for a write (released, not freed).
struct GrabbedDrive {
    // A plain copyable handle: copies share the same drive, and release() clears only the copy it
    // is called on.
    burn_drive* drive = nullptr;

    // Safe to call twice, because the second call finds `drive` null. The 0 passed to
    // burn_drive_release leaves the tray shut, while openTray passes 1.
    void release()
    {
        if (!drive)
            return;
        ::burn::burn_drive_release(drive, 0);
        drive = nullptr;
    }
};

// A libburn write on a real drive, polled from the user-interface thread.
class LibburnSession final : public WriteSession {
public:
    // Takes over the grabbed drive, the disc and the options, which finishWrite or cancel free
    // later. `trackCount` only bounds the track number reported by poll.
    LibburnSession(GrabbedDrive drive, burn_disc* disc, burn_write_opts* opts, int trackCount)
        : m_drive(drive), m_disc(disc), m_opts(opts), m_trackCount(trackCount)
    {
    }

    // After poll has seen the end, m_drive is already null, so cancel here only sets m_ended.
    ~LibburnSession() override { cancel(); }

    QList<WriteStatus> poll() override;
    void cancel() override;

private:
    void finishWrite();

    GrabbedDrive m_drive;
    burn_disc* m_disc;
    burn_write_opts* m_opts;
    int m_trackCount;
    WriteStatus m_status{WriteStatus::Stage::Writing};
    bool m_ended = false;
};

// Nulls both pointers after freeing them so that a later cancel cannot free them a second time.
void LibburnSession::finishWrite()
{
    ::burn::burn_disc_free(m_disc);
    m_disc = nullptr;
    ::burn::burn_write_opts_free(m_opts);
    m_opts = nullptr;
}

QList<WriteStatus> LibburnSession::poll()
{
    using Stage = WriteStatus::Stage;
    // Once ended, the last status is repeated and libburn is not asked again.
    if (m_ended)
        return {m_status};
    burn_progress p{};
    const auto state = ::burn::burn_drive_get_status(m_drive.drive, &p);
    if (state != ::burn::BURN_DRIVE_IDLE) {
        // States not listed here, such as the drive spawning its worker, keep the stage from the
        // previous poll.
        switch (state) {
        case ::burn::BURN_DRIVE_CLOSING_TRACK: m_status.stage = Stage::ClosingTrack; break;
        case ::burn::BURN_DRIVE_CLOSING_SESSION:
        case ::burn::BURN_DRIVE_WRITING_LEADOUT: m_status.stage = Stage::ClosingSession; break;
        case ::burn::BURN_DRIVE_WRITING:
        case ::burn::BURN_DRIVE_WRITING_PREGAP:
        case ::burn::BURN_DRIVE_WRITING_LEADIN: m_status.stage = Stage::Writing; break;
        default: break;
        }
        if (p.sectors > 0) {
            // With 450 of 900 sectors done this gives 50. Only overall progress is known here, so
            // trackPercent mirrors it.
            m_status.percent = int(std::clamp<qint64>(qint64(p.sector) * 100 / p.sectors, 0, 100));
            m_status.trackPercent = m_status.percent;
        }
        // libburn counts tracks from 0, so 1 is added and the result is held to 1..trackCount. A
        // trackCount of 0 still allows track 1.
        m_status.track = std::clamp(p.track + 1, 1, std::max(1, m_trackCount));
        return {m_status};
    }
    // libburn refuses some jobs only by a message; a refused job "wrote well".
    const QString message = takeBurnMessage();
    const bool well = ::burn::burn_drive_wrote_well(m_drive.drive) == 1 && message.isEmpty();
    // Order at the end: free the disc and options, let the drive go, then mark the session ended
    // so later polls return the cached status.
    finishWrite();
    m_drive.release();
    m_ended = true;
    if (!well) {
        m_status.stage = Stage::Failed;
        m_status.errorCode = kErrWrite;
        // When libburn queued a message, it is appended in parentheses to the generic text.
        m_status.errorText = message.isEmpty()
                                 ? QStringLiteral("The drive reported a write error.")
                                 : QStringLiteral("The drive reported a write error (%1).").arg(message);
        return {m_status};
    }
    m_status.percent = 100;
    m_status.trackPercent = 100;
    m_status.stage = Stage::Done;
    return {m_status};
}

void LibburnSession::cancel()
{
    // Only a write still in progress holds a drive; after poll has finished the session, only
    // m_ended is set.
    if (m_drive.drive) {
        // libburn needs its drive idle before it can be let go; a drive may
        // take a while to stop, so that wait runs apart and the caller goes
        // on at once.
        ::burn::burn_drive_cancel(m_drive.drive);
        // The handles are copied out and the members cleared, so the destructor and poll never
        // touch them again; the detached thread becomes their only owner.
        GrabbedDrive drive = m_drive;
        burn_disc* disc = m_disc;
        burn_write_opts* opts = m_opts;
        m_drive = {};
        m_disc = nullptr;
        m_opts = nullptr;
        // The thread waits for idle, frees the disc and options, lets the drive go and drops the
        // messages of the aborted write. Nothing joins it.
        std::thread([drive, disc, opts]() mutable {
            waitUntilIdle(drive.drive);
            if (disc)
                ::burn::burn_disc_free(disc);
            if (opts)
                ::burn::burn_write_opts_free(opts);
            drive.release();
            drainMessages();
        }).detach();
    }
    m_ended = true;
}

// Builds a one-session disc of the given tracks (the sources' references
// pass to the disc).
burn_disc* makeDisc(const QList<::burn::burn_source*>& sources, bool audio)
{
    // The disc gets a single session with one track per source, in list order.
    burn_disc* disc = ::burn::burn_disc_create();
    burn_session* session = ::burn::burn_session_create();
    ::burn::burn_disc_add_session(disc, session, BURN_POS_END);
    // Audio tracks and data tracks each use their own data type in burn_track_define_data. Every
    // free in this loop drops only this function's reference; the track and source stay alive
    // through the session they were added to.
    for (::burn::burn_source* src : sources) {
        burn_track* track = ::burn::burn_track_create();
        if (audio)
            ::burn::burn_track_define_data(track, 0, 0, 1, BURN_AUDIO);
        else
            ::burn::burn_track_define_data(track, 0, 0, 0, BURN_MODE1);
        ::burn::burn_track_set_source(track, src);
        ::burn::burn_source_free(src);
        ::burn::burn_session_add_track(session, track, BURN_POS_END);
        ::burn::burn_track_free(track);
    }
    ::burn::burn_session_free(session);
    // The caller owns the returned disc.
    return disc;
}

// Sets up the options for a disc, checks libburn accepts the job, and starts it.
std::unique_ptr<WriteSession> startWrite(GrabbedDrive drive, burn_disc* disc, bool audio, int speedKBs,
                                         int trackCount, QString* error)
{
    // Options are fixed: no power calibration, no multi-session (the disc is closed), no
    // simulation, and underrun protection on.
    burn_write_opts* opts = ::burn::burn_write_opts_new(drive.drive);
    ::burn::burn_write_opts_set_perform_opc(opts, 0);
    ::burn::burn_write_opts_set_multi(opts, 0);
    ::burn::burn_write_opts_set_simulate(opts, 0);
    ::burn::burn_write_opts_set_underrun_proof(opts, 1);
    // libburn fills `reasons` with its explanation when it refuses a job; the text goes into
    // *error.
    char reasons[BURN_REASONS_LEN] = {};
    // Audio is forced to session-at-once and then prechecked. Data lets libburn choose the write
    // type, and BURN_WRITE_NONE means no type fits.
    if (audio) {
        ::burn::burn_write_opts_set_write_type(opts, ::burn::BURN_WRITE_SAO, ::burn::BURN_BLOCK_SAO);
        // On refusal, everything handed in is disposed of here (options, disc with its tracks and
        // sources, and the grab), so the caller only has to handle the nullptr.
        if (::burn::burn_precheck_write(opts, disc, reasons, 0) <= 0) {
            *error = QStringLiteral("The drive cannot write this audio disc: %1").arg(QString::fromLocal8Bit(reasons));
            ::burn::burn_write_opts_free(opts);
            ::burn::burn_disc_free(disc);
            drive.release();
            return nullptr;
        }
    } else if (::burn::burn_write_opts_auto_write_type(opts, disc, reasons, 0) == ::burn::BURN_WRITE_NONE) {
        *error = QStringLiteral("The drive cannot write this disc: %1").arg(QString::fromLocal8Bit(reasons));
        ::burn::burn_write_opts_free(opts);
        ::burn::burn_disc_free(disc);
        drive.release();
        return nullptr;
    }
    ::burn::burn_drive_set_speed(drive.drive, 0, speedKBs == kFastestSpeed || speedKBs <= 0 ? 0 : speedKBs);
    // A drive just grabbed may still be busy loading.
    waitUntilIdle(drive.drive);
    // Drained right before the write so that poll's takeBurnMessage reports only complaints about
    // the write itself.
    drainMessages();
    ::burn::burn_disc_write(opts, disc);
    // The session now owns the drive grab, the disc and the options.
    return std::make_unique<LibburnSession>(drive, disc, opts, trackCount);
}

// The list the scan returned, freed when the last drive of it goes.
struct ScanList {
    // Shared by every RealDrive from one scan, because each drive points into `infos`; the
    // shared_ptr frees the array after the last drive is gone.
    burn_drive_info* infos = nullptr;
    ~ScanList()
    {
        if (infos)
            ::burn::burn_drive_info_free(infos);
    }
};

// A real writer of the scan.
class RealDrive final : public DiscDrive {
public:
    // m_list is declared before m_info, so it is already set when m_info takes the address of
    // element `index` of its array.
    RealDrive(QChar letter, std::shared_ptr<ScanList> list, int index)
        : DiscDrive(letter), m_list(std::move(list)), m_info(&m_list->infos[index])
    {
        char adr[BURN_DRIVE_ADR_LEN] = {};
        // The address stays empty when libburn cannot report one.
        if (::burn::burn_drive_get_adr(m_info, adr) > 0)
            m_address = QString::fromLocal8Bit(adr);
        m_vendor = QString::fromLatin1(m_info->vendor).trimmed();
        m_product = QString::fromLatin1(m_info->product).trimmed();
    }

    QString vendor() const override { return m_vendor; }
    QString product() const override { return m_product; }
    QString address() const override { return m_address; }
    bool isVirtual() const override { return false; }

    QString rootFolder() const override
    {
        // Both the drive address and each mounted volume's device are canonicalised, so symbolic
        // links to the same device still match. The result is empty when nothing is mounted from
        // this drive.
        const QString dev = QFileInfo(m_address).canonicalFilePath();
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            if (QFileInfo(QString::fromLocal8Bit(volume.device())).canonicalFilePath() == dev)
                return volume.rootPath();
        }
        return {};
    }

    MediumInfo medium() override
    {
        // While a write holds the drive, the cached result is returned instead of trying to grab
        // it.
        if (m_busy.load())
            return m_last;
        MediumInfo m;
        // Any failed grab is reported as an open tray, and that result is also cached in m_last.
        if (::burn::burn_drive_grab(m_info->drive, 0) != 1) {
            drainMessages();
            m.trayOpen = true;
            return m_last = m;
        }
        burn_drive* d = m_info->drive;
        auto status = ::burn::burn_disc_get_status(d);
        // Waits up to 100 × 50 ms = 5 s for the drive to stop reporting an unready disc.
        for (int i = 0; i < 100 && status == ::burn::BURN_DISC_UNREADY; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            status = ::burn::burn_disc_get_status(d);
        }
        int profile = 0;
        char name[80] = {};
        ::burn::burn_disc_get_profile(d, &profile, name);
        // An empty disc, or one still unready after the wait, leaves `m` at its defaults.
        if (status != ::burn::BURN_DISC_EMPTY && status != ::burn::BURN_DISC_UNREADY) {
            m.kind = kindOfProfile(profile);
            if (m.kind == MediumKind::None)
                m.kind = MediumKind::Other;
            m.blank = status == ::burn::BURN_DISC_BLANK;
            // A disc counts as writable when it can be erased, is blank, or is still appendable.
            m.writable = ::burn::burn_disc_erasable(d) || status == ::burn::BURN_DISC_BLANK
                         || status == ::burn::BURN_DISC_APPENDABLE;
            if (m.blank)
                m.capacityBytes = qint64(::burn::burn_disc_available_space(d, nullptr));
            if (burn_disc* disc = ::burn::burn_drive_get_disc(d)) {
                // Used space is the disc's sector count times kDataSector; 1000 sectors give 1000
                // × kDataSector bytes.
                m.usedBytes = qint64(::burn::burn_disc_get_sectors(disc)) * kDataSector;
                ::burn::burn_disc_free(disc);
            }
            // A written disc with no reported free space gets a capacity equal to its used bytes,
            // so it reads as full.
            if (!m.blank && m.capacityBytes == 0)
                m.capacityBytes = m.usedBytes;
        }
        // Speeds are rebuilt on every call, even with no medium: only distinct positive write
        // speeds, sorted fastest first.
        m_speeds.clear();
        ::burn::burn_speed_descriptor* list = nullptr;
        if (::burn::burn_drive_get_speedlist(d, &list) > 0) {
            for (auto* s = list; s; s = s->next) {
                if (s->write_speed > 0 && !m_speeds.contains(s->write_speed))
                    m_speeds << s->write_speed;
            }
            ::burn::burn_drive_free_speedlist(&list);
        }
        std::sort(m_speeds.begin(), m_speeds.end(), std::greater<int>());
        ::burn::burn_drive_release(d, 0);
        // Drains the messages from the grab and the queries so they cannot be mistaken for a later
        // write error.
        drainMessages();
        return m_last = m;
    }

    QList<int> writeSpeeds() override
    {
        // Refreshes m_speeds. While the drive is busy, medium() returns early and the previous
        // list stands.
        medium();
        return m_speeds;
    }

    void openTray() override
    {
        if (m_busy.load())
            return;
        // Grabs without loading and releases with eject; a failed grab is ignored.
        if (::burn::burn_drive_grab(m_info->drive, 0) == 1)
            ::burn::burn_drive_release(m_info->drive, 1);
        drainMessages();
    }

    void closeTray() override
    {
        if (m_busy.load())
            return;
        // Grabs with the load flag, which closes the tray, then releases without ejecting.
        if (::burn::burn_drive_grab(m_info->drive, 1) == 1)
            ::burn::burn_drive_release(m_info->drive, 0);
        drainMessages();
    }

    std::unique_ptr<WriteSession> writeAudio(const AudioTrackList& files, int speedKBs, QString* error) override;
    std::unique_ptr<WriteSession> writeData(std::unique_ptr<IsoBuild> image, const DataPlan&, int speedKBs,
                                            QString* error) override
    {
        // On success the drive is grabbed and marked busy; both must be undone if anything after
        // this fails.
        if (!grabForWrite(error))
            return nullptr;
        ::burn::burn_source* src = reinterpret_cast<::burn::burn_source*>(image->takeSource());
        burn_disc* disc = makeDisc({src}, false);
        // startWrite already released the grab and freed the disc on failure, so only the busy
        // flag is reset here.
        auto session = startWrite(GrabbedDrive{m_info->drive}, disc, false, speedKBs, 1, error);
        if (!session)
            m_busy.store(false);
        return session ? std::unique_ptr<WriteSession>(new BusyGuard(std::move(session), &m_busy)) : nullptr;
    }

    // Marks the drive busy while a session holds it.
    class BusyGuard final : public WriteSession {
    public:
        // Keeps a raw pointer to the drive's flag, so the RealDrive must outlive the guard.
        BusyGuard(std::unique_ptr<WriteSession> inner, std::atomic<bool>* busy) : m_inner(std::move(inner)), m_busy(busy) {}
        ~BusyGuard() override { cancel(); }
        QList<WriteStatus> poll() override
        {
            QList<WriteStatus> s = m_inner->poll();
            // The flag is cleared when the last status is final (Done or Failed). The inner
            // session then keeps repeating that status.
            if (!s.isEmpty() && (s.last().stage == WriteStatus::Stage::Done || s.last().stage == WriteStatus::Stage::Failed))
                m_busy->store(false);
            return s;
        }
        void cancel() override
        {
            // The flag is cleared as soon as the inner cancel returns.
            m_inner->cancel();
            m_busy->store(false);
        }

    private:
        std::unique_ptr<WriteSession> m_inner;
        std::atomic<bool>* m_busy;
    };

    bool grabForWrite(QString* error)
    {
        // exchange sets the flag and reports its old value in one step, so two callers cannot both
        // pass. A busy drive is refused without touching libburn.
        if (m_busy.exchange(true)) {
            *error = QStringLiteral("The drive is busy.");
            return false;
        }
        // Grabs with the load flag set. On failure the flag is reset and libburn's complaint is
        // added to the message.
        if (::burn::burn_drive_grab(m_info->drive, 1) != 1) {
            m_busy.store(false);
            *error = burnMessage(QStringLiteral("The drive cannot be opened."));
            return false;
        }
        return true;
    }

    // Lets RealAudioSession grab, write and guard the same drive that created it.
    burn_drive* handle() const { return m_info->drive; }
    std::atomic<bool>* busyFlag() { return &m_busy; }

private:
    std::shared_ptr<ScanList> m_list;
    burn_drive_info* m_info;
    QString m_address, m_vendor, m_product;
    QList<int> m_speeds;
    // Returned by medium() while a write holds the drive.
    MediumInfo m_last;
    std::atomic<bool> m_busy{false};
};

// Audio on a real drive: every track is decoded into a cache first (libburn
// needs each track's exact size before the write starts), then written in
// one session-at-once pass.
class RealAudioSession final : public WriteSession {
public:
    // The thread starts in the constructor body, so every member, including those declared after
    // m_thread such as m_mutex and m_status, already exists when cacheAll runs.
    RealAudioSession(RealDrive* drive, AudioTrackList files, int speed)
        : m_drive(drive), m_files(std::move(files)), m_speed(speed)
    {
        m_thread = std::thread([this] { cacheAll(); });
    }
    ~RealAudioSession() override { cancel(); }

    QList<WriteStatus> poll() override
    {
        // Once the write has started, its guarded session does all the reporting.
        if (m_write)
            return m_write->poll();
        QMutexLocker lock(&m_mutex);
        // Until cacheAll sets m_cached, the caching status is copied under the lock.
        if (!m_cached)
            return {m_status};
        lock.unlock();
        // cacheAll sets m_cached as its last step, so this join waits only briefly.
        m_thread.join();
        if (m_status.stage == WriteStatus::Stage::Failed)
            return {m_status};
        QString error;
        // The drive is grabbed only after every track is cached, so it is not held during
        // decoding.
        if (!m_drive->grabForWrite(&error))
            return {failed(kErrWrite, error)};
        QList<::burn::burn_source*> sources;
        for (const QString& path : std::as_const(m_cache)) {
            // Each cached file becomes one track source; tracks keep the order of m_files.
            sources << ::burn::burn_file_source_new(QFile::encodeName(path).constData(), nullptr);
        }
        burn_disc* disc = makeDisc(sources, true);
        auto session = startWrite(GrabbedDrive{m_drive->handle()}, disc, true, m_speed,
                                  int(m_files.size()), &error);
        if (!session)
            return {failed(kErrWrite, error)};
        // grabForWrite marked the drive busy, so the write is wrapped so that the flag is cleared
        // when it ends.
        m_write = std::make_unique<RealDrive::BusyGuard>(std::move(session), m_drive->busyFlag());
        return m_write->poll();
    }

    void cancel() override
    {
        // Sets the flag first so that decoding stops, then waits for the caching thread before
        // cancelling any write.
        m_abort.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_write)
            m_write->cancel();
    }

private:
    // Also returns the updated status. cacheAll calls it while holding m_mutex.
    WriteStatus failed(int code, const QString& text)
    {
        m_status.stage = WriteStatus::Stage::Failed;
        m_status.errorCode = code;
        m_status.errorText = text;
        return m_status;
    }

    void cacheAll()
    {
        std::vector<uint8_t> zeros;
        for (int i = 0; i < m_files.size(); ++i) {
            {
                QMutexLocker lock(&m_mutex);
                m_status.stage = WriteStatus::Stage::Caching;
                m_status.track = i + 1;
                m_status.trackPercent = 0;
            }
            QString error;
            CdDaDecoder dec;
            // Tracks cache as track1.cdda, track2.cdda and so on inside the temporary folder,
            // which is removed together with the session.
            const QString path = m_dir.filePath(QStringLiteral("track%1.cdda").arg(i + 1));
            QFile out(path);
            // A decoder failure gives its own text, otherwise the output file's error. m_cached is
            // set so that poll stops waiting and reports the failure.
            if (!dec.open(m_files[i], &m_abort, &error) || !out.open(QIODevice::WriteOnly)) {
                QMutexLocker lock(&m_mutex);
                failed(kErrDecode, error.isEmpty() ? out.errorString() : error);
                m_cached = true;
                return;
            }
            // Expected byte count is the decoder's frame count times 4; for example 44100 frames
            // give 176400 bytes.
            const qint64 expected = dec.expectedFrames() * 4;
            for (;;) {
                const uint8_t* data = nullptr;
                const qint64 n = dec.read(&data, &error);
                // A decode error, an abort, or a short write to the cache file all end caching.
                // Only a negative read counts as a decode error; the other cases use the write
                // code.
                if (n < 0 || m_abort.load() || (n > 0 && out.write(reinterpret_cast<const char*>(data), n) != n)) {
                    QMutexLocker lock(&m_mutex);
                    failed(n < 0 ? kErrDecode : kErrWrite, n < 0 ? error : out.errorString());
                    m_cached = true;
                    return;
                }
                if (n == 0)
                    break;
                if (expected > 0) {
                    QMutexLocker lock(&m_mutex);
                    // Progress within the track: 88200 of 176400 bytes read gives 50.
                    m_status.trackPercent = int(std::min<qint64>(100, dec.bytesRead() * 100 / expected));
                }
            }
            // Appends cdPaddingFor(bytesRead) zero bytes after the decoded audio before the file
            // is closed.
            zeros.assign(size_t(cdPaddingFor(dec.bytesRead())), 0);
            out.write(reinterpret_cast<const char*>(zeros.data()), qint64(zeros.size()));
            out.close();
            // A path is added only after its file is complete, so m_cache order matches m_files.
            m_cache << path;
        }
        QMutexLocker lock(&m_mutex);
        // Set under the lock because poll reads it from the other thread.
        m_cached = true;
    }

    RealDrive* m_drive;
    AudioTrackList m_files;
    int m_speed;
    QTemporaryDir m_dir;
    // Written only by the caching thread and read by poll only after the join.
    QStringList m_cache;
    std::thread m_thread;
    std::atomic<bool> m_abort{false};
    // Guards m_status and m_cached, which both threads touch.
    QMutex m_mutex;
    bool m_cached = false;
    WriteStatus m_status;
    std::unique_ptr<WriteSession> m_write;
};

} // namespace

bool burnBackendUp()
{
    // call_once makes initialisation run exactly once even when threads race. A failed start is
    // remembered and never retried.
    static std::once_flag once;
    static bool up = false;
    std::call_once(once, [] {
        up = ::burn::burn_initialize() == 1;
        if (up) {
            // Messages of SORRY and worse are queued for takeBurnMessage, and none are printed.
            char queue[] = "SORRY";
            char print[] = "NEVER";
            char prefix[] = "trevanto: ";
            ::burn::burn_msgs_set_severities(queue, print, prefix);
        }
    });
    return up;
}

namespace {

std::unique_ptr<WriteSession> RealDrive::writeAudio(const AudioTrackList& files, int speedKBs, QString*)
{
    // Always succeeds and leaves *error untouched; decoding and writing failures surface through
    // poll.
    return std::make_unique<RealAudioSession>(this, files, speedKBs);
}

} // namespace

void releaseImageSource(::burn_source* source)
{
    // Does nothing for a null source or when libburn cannot start.
    if (source && burnBackendUp())
        ::burn::burn_source_free(reinterpret_cast<::burn::burn_source*>(source));
}

std::vector<std::unique_ptr<DiscDrive>> scanRealDrives(char16_t firstLetter, char16_t skipLetter)
{
    std::vector<std::unique_ptr<DiscDrive>> drives;
    if (!burnBackendUp())
        return drives;
    auto list = std::make_shared<ScanList>();
    unsigned int count = 0;
    // The scan runs on libburn's own thread; it is asked until it is done.
    int scanned = 0;
    // The scan returns 0 while still running and is polled every 10 ms with no time limit.
    while ((scanned = ::burn::burn_drive_scan(&list->infos, &count)) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (scanned < 0 || count == 0) {
        drainMessages();
        return drives;
    }
    // Sorting by address (then index) keeps the same letters for the same set of drives across
    // scans.
    QList<QPair<QString, int>> order;
    for (unsigned int i = 0; i < count; ++i) {
        char adr[BURN_DRIVE_ADR_LEN] = {};
        ::burn::burn_drive_get_adr(&list->infos[i], adr);
        order << qMakePair(QString::fromLocal8Bit(adr), int(i));
    }
    std::sort(order.begin(), order.end());
    // Letters rise from firstLetter and skip skipLetter; for example, starting at D and skipping E
    // gives D, F, G. No drive gets a letter past Z.
    char16_t letter = firstLetter;
    for (const auto& entry : std::as_const(order)) {
        if (letter == skipLetter)
            ++letter;
        if (letter > u'Z')
            break;
        // Drives that can write none of these media are left out and use no letter.
        if (!list->infos[entry.second].write_cdr && !list->infos[entry.second].write_cdrw
            && !list->infos[entry.second].write_dvdr && !list->infos[entry.second].write_dvdram)
            continue; // a reader only
        // Every drive shares the list, which stays alive as long as any of them does.
        drives.push_back(std::make_unique<RealDrive>(QChar(letter), list, entry.second));
        ++letter;
    }
    drainMessages();
    return drives;
}

namespace {

// An image file written through its pseudo-drive by libburn's synchronous
// random-access write, on a thread of this session's own that then runs the
// verifier. libburn's asynchronous write is not used here: it reports such a
// drive idle while its worker is still registered, and a new write on the
// next image (whose pseudo-drive takes the freed slot, so the same handle)
// is refused while that worker lingers. Joining a thread of our own leaves
// nothing behind once the session has ended.
class ImageFileSession final : public WriteSession {
public:
    // Takes over the grabbed pseudo-drive list and the stream. The size is read once, and the
    // thread starts only after every member is built.
    ImageFileSession(burn_drive_info* list, ::burn::burn_source* source, Verifier verifier,
                     std::function<void()> onDone)
        : m_list(list), m_source(source), m_size(qint64(source->get_size(source))),
          m_verifier(std::move(verifier)), m_onDone(std::move(onDone))
    {
        m_status.track = 1;
        m_thread = std::thread([this] { run(); });
    }

    ~ImageFileSession() override { cancel(); }

    QList<WriteStatus> poll() override
    {
        using Stage = WriteStatus::Stage;
        if (m_ended)
            return {m_status};
        const State state = m_state.load();
        // While writing, progress is stream bytes copied over the stream size; 512 MiB of 1 GiB
        // gives 50.
        if (state == State::Writing) {
            if (m_size > 0)
                m_status.percent = int(std::clamp<qint64>(m_written.load() * 100 / m_size, 0, 100));
            m_status.trackPercent = m_status.percent;
            return {m_status};
        }
        m_status.percent = 100;
        m_status.trackPercent = 100;
        // Writing is over, so progress shows 100 while the verifier runs.
        if (state == State::Verifying) {
            m_status.stage = Stage::Verifying;
            return {m_status};
        }
        // The state is final, so run has returned and the join is immediate. onDone runs once, and
        // only on success.
        m_thread.join();
        m_ended = true;
        if (state == State::Good) {
            m_status.stage = Stage::Done;
            if (m_onDone)
                m_onDone();
        } else {
            m_status.stage = Stage::Failed;
            // A write failure and a verify failure get different codes; the text comes from
            // m_error.
            m_status.errorCode = state == State::WriteFailed ? kErrWrite : kErrVerify;
            m_status.errorText = m_error;
        }
        return {m_status};
    }

    void cancel() override
    {
        // The verifier receives the same flag, so verification stops too. onDone is never called
        // after a cancel.
        m_abort.store(true);
        if (m_thread.joinable())
            m_thread.join();
        m_ended = true;
    }

private:
    enum class State { Writing, Verifying, Good, WriteFailed, VerifyFailed };

    // Copies the stream into the file; false with *error unless aborted.
    bool write(QString* error)
    {
        // The pseudo-drive grabbed by writeImageFile, first in the list it was given.
        burn_drive* drive = m_list[0].drive;
        constexpr int kChunk = 1024 * 1024;
        std::vector<unsigned char> buffer(kChunk);
        qint64 done = 0;
        while (done < m_size) {
            if (m_abort.load())
                return false;
            const int want = int(std::min<qint64>(kChunk, m_size - done));
            // read_xt is used when the stream offers it, otherwise the plain read.
            const int got = m_source->read_xt ? m_source->read_xt(m_source, buffer.data(), want)
                                              : m_source->read(m_source, buffer.data(), want);
            // Zero or fewer bytes before m_size is reached counts as an error.
            if (got <= 0) {
                *error = burnMessage(QStringLiteral("The drive reported a write error."));
                return false;
            }
            // Only the last piece may be short; the file takes whole sectors.
            const int whole = (got + int(kDataSector) - 1) / int(kDataSector) * int(kDataSector);
            std::fill(buffer.begin() + got, buffer.begin() + whole, 0);
            if (::burn::burn_random_access_write(drive, off_t(done), reinterpret_cast<char*>(buffer.data()),
                                                 off_t(whole), 0) != 1) {
                *error = burnMessage(QStringLiteral("The drive reported a write error."));
                return false;
            }
            // `done` counts stream bytes rather than padded bytes, so the padding is never counted
            // in progress.
            done += got;
            m_written.store(done);
        }
        return true;
    }

    void run()
    {
        QString error;
        const bool written = write(&error);
        // On failure the stream is cancelled first, when its version offers that hook.
        if (!written && m_source->version > 0 && m_source->cancel)
            m_source->cancel(m_source);
        ::burn::burn_source_free(m_source);
        ::burn::burn_drive_release(m_list[0].drive, 0);
        ::burn::burn_drive_info_free(m_list);
        // The stream, the drive and the scan list are all let go before the verifier starts
        // reading the file.
        drainMessages();
        if (!written) {
            // m_error is stored before m_state, so poll reads it only after seeing the final
            // state.
            m_error = error;
            m_state.store(State::WriteFailed);
            return;
        }
        m_state.store(State::Verifying);
        // With no verifier the image counts as good.
        const bool good = !m_verifier || m_verifier(&m_abort, &error);
        m_error = error;
        m_state.store(good ? State::Good : State::VerifyFailed);
    }

    // Owned and freed by run after the write.
    burn_drive_info* m_list;
    ::burn::burn_source* m_source;
    const qint64 m_size;
    Verifier m_verifier;
    std::function<void()> m_onDone;
    std::thread m_thread;
    std::atomic<bool> m_abort{false};
    std::atomic<qint64> m_written{0};
    std::atomic<State> m_state{State::Writing};
    QString m_error; // set before m_state leaves Writing or Verifying
    WriteStatus m_status{WriteStatus::Stage::Writing};
    bool m_ended = false;
};

} // namespace

// Writes the image to a file through libburn's file pseudo-drive and returns a session that
// writes, then syncs and verifies. The unnamed int (a speed) plays no part.
std::unique_ptr<WriteSession> writeImageFile(const QString& imagePath, std::unique_ptr<IsoBuild> image, int,
                                             Verifier verifier, std::function<void()> onDone, QString* error)
{
    if (!burnBackendUp()) {
        *error = QStringLiteral("The disc writing library cannot start.");
        return nullptr;
    }
    // Any old file at the path is deleted first; a failed delete is not checked.
    QFile::remove(imagePath);
    const QString absolute = QFileInfo(imagePath).absoluteFilePath();
    // The "stdio:" prefix makes libburn treat the file path as a drive.
    QByteArray adr = "stdio:" + QFile::encodeName(absolute);
    burn_drive_info* list = nullptr;
    // On failure nothing has been grabbed, so only the message is built.
    if (::burn::burn_drive_scan_and_grab(&list, adr.data(), 1) != 1) {
        *error = burnMessage(QStringLiteral("Cannot create the image file %1.").arg(imagePath));
        return nullptr;
    }
    drainMessages();
    // The finished image goes to the disk while the verifier reads it back
    // (from memory either way), so the two overlap rather than add up; the
    // run is done when both are.
    Verifier syncAndVerify = [absolute, verifier = std::move(verifier)](const std::atomic<bool>* abort, QString* e) {
        int syncError = 0;
        // The sync runs beside the verifier and captures locals by reference, so the join below
        // must come before returning.
        std::thread sync([&] { syncError = SyncToDisk(absolute); });
        bool good = !verifier || verifier(abort, e);
        sync.join();
        // A failed verify keeps its own message; a sync error (an errno value) is reported only
        // when the verify passed.
        if (good && syncError != 0) {
            *e = QStringLiteral("The image file %1 cannot be written to the disk (%2).")
                     .arg(absolute, QString::fromLocal8Bit(std::strerror(syncError)));
            good = false;
        }
        return good;
    };
    // The session now owns the stream, and its thread frees it after writing.
    auto* source = reinterpret_cast<::burn::burn_source*>(image->takeSource());
    return std::make_unique<ImageFileSession>(list, source, std::move(syncAndVerify), std::move(onDone));
}

} // namespace app::burn
