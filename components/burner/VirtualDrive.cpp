/*
 * Implements the virtual writer's in-memory medium and its two kinds of burn. An audio burn runs
 * VirtualAudioSession on a thread of its own. It decodes each track into the BIN file through
 * ImageFile, pads and hashes each track, writes the CUE sheet and reads the image back, posting
 * each stage to a StatusBoard that poll() drains on the polling thread. A data burn hands the ISO
 * to writeImageFile and wraps what it returns in VirtualDataSession. Both start only after claim()
 * marks the drive busy, and each session calls unclaim() once, from poll() on Done or Failed or
 * else from cancel().
 */
#include "components/burner/VirtualDrive.h"

#include "components/burner/CdAudio.h"
#include "components/burner/LibburnDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <thread>
#include <vector>

namespace app::burn {

namespace {

// Gates shared by every VirtualDrive. The writing thread holds g_gateMutex while a gate runs, so
// setting a gate waits until a running one returns.
QMutex g_gateMutex;
VirtualDrive::TrackGate g_gate;
VirtualDrive::ReadBackGate g_readBackGate;

// Stages posted by a writing thread and taken by the polling thread; runs
// of progress within one stage are folded into their newest value.
class StatusBoard {
public:
    // Folds s into the newest queued entry when both have the same stage and track, so a burst of
    // progress becomes one entry. Done and Failed are always queued as new entries, so the end of
    // a run is never overwritten. m_current keeps the newest status for take().
    void post(const WriteStatus& s)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_queue.isEmpty() && m_queue.last().stage == s.stage && m_queue.last().track == s.track
            && s.stage != WriteStatus::Stage::Done && s.stage != WriteStatus::Stage::Failed)
            m_queue.last() = s;
        else
            m_queue << s;
        m_current = s;
    }
    QList<WriteStatus> take()
    {
        QMutexLocker lock(&m_mutex);
        // With nothing new, the newest status is repeated, so poll() always gets at least one
        // entry; before any post this is a default WriteStatus.
        if (m_queue.isEmpty())
            return {m_current};
        QList<WriteStatus> out;
        out.swap(m_queue);
        return out;
    }

private:
    QMutex m_mutex;
    QList<WriteStatus> m_queue;
    WriteStatus m_current;
};

// The BIN file, written unbuffered in pieces of its own: a write that returns
// has handed every byte to the system, and a write that a full disk cuts short
// is followed by one that fails and says why. A piece is small enough to stay
// in the processor's cache between our copy and the system's.
class ImageFile {
public:
    explicit ImageFile(const QString& path) : m_file(path) { m_piece.reserve(kPieceBytes); }

    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered); }

    // Copies data into the piece and writes the piece out each time it fills; the remainder waits
    // for the next write or flush(). For example, 100 KiB into an empty piece writes one 64 KiB
    // piece and keeps 36 KiB.
    bool write(const uint8_t* data, qint64 n)
    {
        const char* p = reinterpret_cast<const char*>(data);
        while (n > 0) {
            const qint64 take = std::min<qint64>(n, kPieceBytes - qint64(m_piece.size()));
            m_piece.insert(m_piece.end(), p, p + take);
            p += take;
            n -= take;
            if (qint64(m_piece.size()) == kPieceBytes && !flush())
                return false;
        }
        return true;
    }

    bool flush()
    {
        // Loops because an unbuffered write may take fewer bytes than asked; a count of zero or
        // less is failure, and the piece is then kept.
        for (qint64 done = 0; done < qint64(m_piece.size());) {
            const qint64 put = m_file.write(m_piece.data() + done, qint64(m_piece.size()) - done);
            if (put <= 0)
                return false;
            done += put;
        }
        m_piece.clear();
        return true;
    }

    void close() { m_file.close(); }
    QString fileName() const { return m_file.fileName(); }
    QString errorString() const { return m_file.errorString(); }

private:
    static constexpr qint64 kPieceBytes = 64 * 1024;
    QFile m_file;
    std::vector<char> m_piece;
};

} // namespace

// Decodes every track straight into the BIN file, writes the CUE sheet, and
// reads the image back through libcdio.
class VirtualAudioSession final : public WriteSession {
public:
    // m_estimate is at least one sector, so the percent divisions in run() never divide by zero.
    // The thread starts in the body, after every member it reads has been initialized.
    VirtualAudioSession(VirtualDrive* drive, AudioTrackList files, QString base, qint64 capacitySectors,
                        qint64 estimatedSectors)
        : m_drive(drive), m_files(std::move(files)), m_base(std::move(base)), m_capacity(capacitySectors),
          m_estimate(std::max<qint64>(estimatedSectors, 1))
    {
        m_thread = std::thread([this] { run(); });
    }

    // A session dropped mid-run stops its thread and removes its partial image.
    ~VirtualAudioSession() override { cancel(); }

    // On the first Done or Failed, run() has posted its last status and returns, so the join here
    // is short. On Done the drive records the .cue and uses the written sector count times
    // kDataSector as its used bytes. On Failed both image files are removed. Either way the drive
    // is freed, and a later cancel() does nothing more.
    QList<WriteStatus> poll() override
    {
        QList<WriteStatus> s = m_board.take();
        if (!m_ended && !s.isEmpty()
            && (s.last().stage == WriteStatus::Stage::Done || s.last().stage == WriteStatus::Stage::Failed)) {
            m_ended = true;
            m_thread.join();
            if (s.last().stage == WriteStatus::Stage::Done)
                m_drive->written(m_base + QStringLiteral(".cue"), m_writtenSectors * kDataSector);
            else
                removeImage();
            m_drive->unclaim();
        }
        return s;
    }

    // Sets the flag that run() checks after every read and passes to the decoder and verifier,
    // then waits for the thread. A run that returns on abort posts nothing, so it is ended here:
    // the image is removed and the drive freed. A run that poll() already ended keeps its image.
    void cancel() override
    {
        m_abort.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (!m_ended) {
            m_ended = true;
            removeImage();
            m_drive->unclaim();
        }
    }

private:
    void removeImage()
    {
        QFile::remove(m_base + QStringLiteral(".bin"));
        QFile::remove(m_base + QStringLiteral(".cue"));
    }

    // Failed carries the stage, track and percents of the last posted status, so the error shows
    // where it happened.
    void fail(int code, const QString& text)
    {
        WriteStatus s = m_status;
        s.stage = WriteStatus::Stage::Failed;
        s.errorCode = code;
        s.errorText = text;
        m_board.post(s);
    }

    void run();

    VirtualDrive* m_drive;
    AudioTrackList m_files;
    QString m_base;
    qint64 m_capacity;
    qint64 m_estimate;
    qint64 m_writtenSectors = 0;
    StatusBoard m_board;
    WriteStatus m_status;
    std::thread m_thread;
    std::atomic<bool> m_abort{false};
    bool m_ended = false;
};

// Every early return either posts Failed or, when m_abort is set, posts nothing and leaves the
// cleanup to cancel().
void VirtualAudioSession::run()
{
    using Stage = WriteStatus::Stage;
    ImageFile bin(m_base + QStringLiteral(".bin"));
    if (!bin.open())
        return fail(kErrWrite, QStringLiteral("Cannot write the image %1: %2").arg(bin.fileName(), bin.errorString()));
    QList<TrackCheck> checks;
    QList<qint64> starts;
    qint64 doneBytes = 0;
    // Overall percent is measured against the sectors estimated from probing and capped at 99
    // until Done, since the decoded length can exceed the estimate.
    const qint64 estimateBytes = m_estimate * kAudioSector;
    std::vector<uint8_t> zeros;
    for (int i = 0; i < m_files.size(); ++i) {
        {
            QMutexLocker lock(&g_gateMutex);
            if (g_gate)
                g_gate(i + 1, m_abort);
        }
        if (m_abort.load())
            return;
        // Each track opens with a Writing status at trackPercent 0, which the control turns into
        // its WritingTrack event.
        m_status = WriteStatus{Stage::Writing, i + 1, 0, int(std::min<qint64>(99, doneBytes * 100 / estimateBytes))};
        m_board.post(m_status);
        CdDaDecoder dec;
        QString error;
        if (!dec.open(m_files[i], &m_abort, &error))
            return fail(kErrDecode, QStringLiteral("Cannot decode %1: %2").arg(QFileInfo(m_files[i].path).fileName(), error));
        // Expected bytes are frames times 4, one 16-bit stereo frame, and at least 1 to keep the
        // division defined; for example, 441000 frames give 1764000 bytes.
        const qint64 expected = std::max<qint64>(dec.expectedFrames() * 4, 1);
        StreamHash hash;
        qint64 trackBytes = 0;
        int lastTrackPct = -1;
        int lastPct = -1;
        for (;;) {
            const uint8_t* data = nullptr;
            const qint64 n = dec.read(&data, &error);
            // Abort is checked before the read's result, so a read cut short by the abort ends
            // quietly rather than as a decode error.
            if (m_abort.load())
                return;
            if (n < 0)
                return fail(kErrDecode, QStringLiteral("Cannot decode %1: %2").arg(QFileInfo(m_files[i].path).fileName(), error));
            if (n == 0)
                break;
            if (!bin.write(data, n))
                return fail(kErrWrite, QStringLiteral("Cannot write the image: %1").arg(bin.errorString()));
            hash.add(data, size_t(n));
            trackBytes += n;
            const int tp = int(std::min<qint64>(100, trackBytes * 100 / expected));
            const int p = int(std::min<qint64>(99, (doneBytes + trackBytes) * 100 / estimateBytes));
            // Posting only when a whole percent changes limits a track to about a hundred posts,
            // which the board folds further.
            if (tp != lastTrackPct || p != lastPct) {
                lastTrackPct = tp;
                lastPct = p;
                m_status.trackPercent = tp;
                m_status.percent = p;
                m_board.post(m_status);
            }
        }
        // Pads with the zeros cdPaddingFor gives and hashes them too, so the check covers exactly
        // the bytes the image holds for the track.
        zeros.assign(size_t(cdPaddingFor(trackBytes)), 0);
        if (!zeros.empty()) {
            if (!bin.write(zeros.data(), qint64(zeros.size())))
                return fail(kErrWrite, QStringLiteral("Cannot write the image: %1").arg(bin.errorString()));
            hash.add(zeros.data(), zeros.size());
        }
        const qint64 sectors = (trackBytes + qint64(zeros.size())) / kAudioSector;
        // starts holds each track's first sector in the BIN for the CUE sheet; a first track of
        // 300 sectors puts the second at sector 300.
        starts << doneBytes / kAudioSector;
        doneBytes += sectors * kAudioSector;
        checks << TrackCheck{sectors, hash.value()};
        // Checked after each track, so an overlong disc fails as soon as the track that overflows
        // it is written.
        if (doneBytes / kAudioSector > m_capacity)
            return fail(kErrTooLarge, QStringLiteral("The tracks do not fit on the disc."));
        m_status.trackPercent = 100;
        m_status.stage = Stage::ClosingTrack;
        m_board.post(m_status);
    }
    // The last partial piece reaches the file only here.
    if (!bin.flush())
        return fail(kErrWrite, QStringLiteral("Cannot write the image: %1").arg(bin.errorString()));
    bin.close();
    m_status.stage = Stage::ClosingSession;
    m_status.track = int(m_files.size());
    m_board.post(m_status);
    QString error;
    if (!writeCueSheet(m_base + QStringLiteral(".cue"), QFileInfo(bin.fileName()).fileName(), starts, &error))
        return fail(kErrWrite, error);
    m_status.stage = Stage::Verifying;
    m_board.post(m_status);
    // An abort during read-back is not a verify failure; no status is posted.
    if (!verifyBinCue(m_base + QStringLiteral(".cue"), checks, &m_abort, &error)) {
        if (m_abort.load())
            return;
        return fail(kErrVerify, error);
    }
    // Kept for poll(), which turns it into the used bytes only after seeing Done.
    m_writtenSectors = doneBytes / kAudioSector;
    m_status.stage = Stage::Done;
    m_status.percent = 100;
    m_board.post(m_status);
}

namespace {

// Removes the image of a data burn that did not end well, and frees the drive.
class VirtualDataSession final : public WriteSession {
public:
    VirtualDataSession(std::unique_ptr<WriteSession> inner, QString image, std::function<void()> unclaim)
        : m_inner(std::move(inner)), m_image(std::move(image)), m_unclaim(std::move(unclaim))
    {
    }
    ~VirtualDataSession() override { cancel(); }
    // Passes the inner statuses through. On the first Done or Failed it frees the drive, and on
    // Failed it also removes the ISO; a good run is recorded by the onDone callback given to
    // writeImageFile.
    QList<WriteStatus> poll() override
    {
        QList<WriteStatus> s = m_inner->poll();
        if (!m_ended && !s.isEmpty()) {
            const auto stage = s.last().stage;
            if (stage == WriteStatus::Stage::Failed)
                QFile::remove(m_image);
            if (stage == WriteStatus::Stage::Done || stage == WriteStatus::Stage::Failed) {
                m_ended = true;
                m_unclaim();
            }
        }
        return s;
    }
    void cancel() override
    {
        if (m_ended)
            return;
        m_inner->cancel();
        m_ended = true;
        m_unclaim();
    }

private:
    std::unique_ptr<WriteSession> m_inner;
    QString m_image;
    std::function<void()> m_unclaim;
    bool m_ended = false;
};

} // namespace

// A new drive holds a blank CD-R of the default capacity.
VirtualDrive::VirtualDrive(QChar letter, const QString& folder) : DiscDrive(letter), m_folder(folder)
{
    insertMedium(MediumKind::CdR);
}

VirtualDrive::~VirtualDrive() = default;

QString VirtualDrive::vendor() const { return QStringLiteral("Trevanto"); }
QString VirtualDrive::product() const { return QStringLiteral("Virtual Writer"); }

void VirtualDrive::setFolder(const QString& folder)
{
    QMutexLocker lock(&m_mutex);
    m_folder = folder;
}

// Byte capacities are sector counts times kDataSector; kinds without a case get 0.
qint64 VirtualDrive::defaultCapacity(MediumKind kind)
{
    switch (kind) {
    case MediumKind::CdR:
    case MediumKind::CdRw: return kCd80Sectors * kDataSector;
    case MediumKind::DvdR:
    case MediumKind::DvdRw:
    case MediumKind::DvdRam: return 2295104LL * kDataSector;
    case MediumKind::BdR:
    case MediumKind::BdRe: return 12219392LL * kDataSector;
    default: return 0;
    }
}

// Resets the medium before filling it, so no field survives from the last one. None leaves an
// empty drive with a shut tray. Other is unwritable and so never blank: it loads full. A negative
// capacity means the kind's default.
void VirtualDrive::insertMedium(MediumKind kind, qint64 capacityBytes, bool blank)
{
    QMutexLocker lock(&m_mutex);
    m_medium = MediumInfo{};
    m_medium.kind = kind;
    if (kind == MediumKind::None)
        return;
    m_medium.writable = kind != MediumKind::Other;
    m_medium.blank = blank && m_medium.writable;
    m_medium.capacityBytes = capacityBytes >= 0 ? capacityBytes : defaultCapacity(kind);
    m_medium.usedBytes = m_medium.blank ? 0 : m_medium.capacityBytes;
}

void VirtualDrive::setLoadedMedium(MediumKind kind, qint64 capacityBytes)
{
    QMutexLocker lock(&m_mutex);
    m_loadKind = kind;
    m_loadCapacity = capacityBytes;
}

MediumInfo VirtualDrive::medium()
{
    QMutexLocker lock(&m_mutex);
    return m_medium;
}

// The list for the loaded medium's kind; any other kind, no medium included, gets the CD list.
QList<int> VirtualDrive::writeSpeeds()
{
    QMutexLocker lock(&m_mutex);
    switch (m_medium.kind) {
    case MediumKind::DvdR:
    case MediumKind::DvdRw:
    case MediumKind::DvdRam: return {22160, 16620, 11080, 5540};
    case MediumKind::BdR:
    case MediumKind::BdRe: return {26970, 17980, 8990};
    default: return {8467, 7056, 5645, 4234, 2822, 1411, 706};
    }
}

// Refused while a burn holds the drive; otherwise the medium is dropped and only trayOpen is set.
void VirtualDrive::openTray()
{
    QMutexLocker lock(&m_mutex);
    if (m_busy)
        return;
    m_medium = MediumInfo{};
    m_medium.trayOpen = true;
}

// Acts only on an open tray, and always loads a blank medium. The lock is released first because
// insertMedium takes the same non-recursive mutex.
void VirtualDrive::closeTray()
{
    MediumKind kind;
    qint64 capacity;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_medium.trayOpen)
            return;
        kind = m_loadKind;
        capacity = m_loadCapacity;
    }
    insertMedium(kind, capacity);
}

QString VirtualDrive::lastImage() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastImage;
}

int VirtualDrive::lastSpeed() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastSpeed;
}

void VirtualDrive::setTrackGate(TrackGate gate)
{
    QMutexLocker lock(&g_gateMutex);
    g_gate = std::move(gate);
}

void VirtualDrive::setReadBackGate(ReadBackGate gate)
{
    QMutexLocker lock(&g_gateMutex);
    g_readBackGate = std::move(gate);
}

// Returns the first disc-NNN base for which no .cue, .bin or .iso exists, so audio and data images
// share one numbering; past 999 the number grows wider. Callers hold m_mutex for m_folder.
QString VirtualDrive::nextImageBase() const
{
    const QDir dir(m_folder);
    for (int n = 1;; ++n) {
        const QString base = dir.filePath(QStringLiteral("disc-%1").arg(n, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(base + QStringLiteral(".cue")) && !QFileInfo::exists(base + QStringLiteral(".bin"))
            && !QFileInfo::exists(base + QStringLiteral(".iso")))
            return base;
    }
}

// Capacity is left as it was; the medium now reads as used up to bytes.
void VirtualDrive::written(const QString& image, qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_lastImage = image;
    m_medium.blank = false;
    m_medium.usedBytes = bytes;
}

// The busy flag keeps a second burn off the drive and the tray shut during a burn. The folder is
// made here, before any session writes into it; a folder that already exists passes mkpath.
bool VirtualDrive::claim(QString* error)
{
    QMutexLocker lock(&m_mutex);
    if (m_busy) {
        *error = QStringLiteral("The drive is busy.");
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("Cannot create the folder %1.").arg(m_folder);
        return false;
    }
    m_busy = true;
    return true;
}

void VirtualDrive::unclaim()
{
    QMutexLocker lock(&m_mutex);
    m_busy = false;
}

// The estimate only scales progress: tracks that fail to probe add nothing. medium() takes m_mutex
// itself, so it is read before locking. The capacity goes to the session in sectors.
std::unique_ptr<WriteSession> VirtualDrive::writeAudio(const AudioTrackList& files, int speedKBs, QString* error)
{
    if (!claim(error))
        return nullptr;
    qint64 estimate = 0;
    for (const AudioTrackSource& f : files) {
        qint64 frames = 0;
        QString ignored;
        if (probeCdFrames(f, &frames, &ignored))
            estimate += cdSectorsForFrames(frames);
    }
    const MediumInfo m = medium();
    QMutexLocker lock(&m_mutex);
    m_lastSpeed = speedKBs;
    const QString base = nextImageBase();
    lock.unlock();
    return std::make_unique<VirtualAudioSession>(this, files, base, m.capacityBytes / kDataSector, estimate);
}

std::unique_ptr<WriteSession> VirtualDrive::writeData(std::unique_ptr<IsoBuild> image, const DataPlan& plan,
                                                      int speedKBs, QString* error)
{
    if (!claim(error))
        return nullptr;
    QMutexLocker lock(&m_mutex);
    m_lastSpeed = speedKBs;
    const QString path = nextImageBase() + QStringLiteral(".iso");
    lock.unlock();
    const qint64 size = image->size();
    // Runs on the session's thread: the read-back gate first, then the check of the written ISO
    // against the plan.
    Verifier verify = [path, plan](const std::atomic<bool>* abort, QString* e) {
        {
            QMutexLocker gateLock(&g_gateMutex);
            if (g_readBackGate)
                g_readBackGate(path);
        }
        return verifyIsoImage(path, plan, abort, e);
    };
    // Captures this, so the drive must outlive the session.
    auto done = [this, path, size] { written(path, size); };
    auto inner = writeImageFile(path, std::move(image), speedKBs, std::move(verify), std::move(done), error);
    // No session exists to free the drive, so the claim is released here.
    if (!inner) {
        unclaim();
        return nullptr;
    }
    return std::make_unique<VirtualDataSession>(std::move(inner), path, [this] { unclaim(); });
}

} // namespace app::burn
