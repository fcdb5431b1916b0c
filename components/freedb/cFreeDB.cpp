/*
 * Drives one CDDB lookup per Query. The table of contents comes from setDiscToc or from a worker
 * thread that reads the drive. startWithToc then opens the socket, onConnected creates a
 * CddbExchange, and onReadyRead feeds it bytes and carries out the actions it returns until a
 * record or a failure. Two single-shot timers bound the wait for each reply and the whole lookup.
 * Every event goes through post, which drops it once m_run has changed or the control is released,
 * so Abort, Release and a new Query silence anything still queued.
 */
#include "components/freedb/cFreeDB.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <thread>

#include "base/ripping/DiscDatabaseSettings.h"
#include "components/cdrip/CdDisc.h"

namespace app {

namespace {

// The table of the disc in the drive as the database numbers it: frames from
// the start of the disc (logical sector 0 is frame 150), every track of every
// session, and the lead-out after the last one. Empty, with the reason in
// *error, when the drive cannot be opened, holds no disc or gives a table the
// database cannot take.
std::optional<CddbToc> readDriveToc(const QString& drive, QString* error)
{
    if (drive.isEmpty()) {
        *error = QStringLiteral("No CD drive was selected.");
        return std::nullopt;
    }
    const cdrip::CdToc disc = cdrip::readCdToc(drive);
    if (!disc.opened) {
        *error = QStringLiteral("The drive \"%1\" cannot be opened.").arg(drive);
        return std::nullopt;
    }
    if (!disc.disc) {
        *error = QStringLiteral("There is no CD in the drive.");
        return std::nullopt;
    }
    constexpr qint64 kLeadIn = 150;
    CddbToc toc;
    for (const cdrip::CdTrackInfo& track : disc.tracks)
        toc.trackOffsets.append(int32_t(track.firstSector + kLeadIn));
    // A negative lead-out is stored as 0, which IsValidToc then judges.
    toc.leadOut = disc.leadOut < 0 ? 0 : int32_t(disc.leadOut + kLeadIn);
    if (!IsValidToc(toc)) {
        *error = QStringLiteral("The table of contents of the disc cannot be read.");
        return std::nullopt;
    }
    return toc;
}

} // namespace

cFreeDB::cFreeDB(QObject* parent)
    : QObject(parent)
{
    // Server and greeting start from the stored disc-database settings; both timers are
    // single-shot and are restarted at each step.
    const DiscDatabaseSettings settings = ReadDiscDatabaseSettings();
    m_serverHost = settings.serverHost;
    m_serverPort = settings.serverPort;
    m_userName = settings.greetingUser;
    m_userHost = settings.greetingHost;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &cFreeDB::onTimeOut);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &cFreeDB::onDeadline);
}

cFreeDB::~cFreeDB()
{
    // m_released is set before stopping, so nothing still queued is raised while the control goes
    // away.
    m_released = true;
    stopConnection();
}

void cFreeDB::setTimeOut(int32_t seconds)
{
    // Clamped to 1..3600 seconds; e.g. 0 becomes 1 and 7200 becomes 3600.
    m_timeOut = qBound(1, seconds, 3600);
}

void cFreeDB::setServerPort(int32_t port)
{
    // An out-of-range port is ignored and the previous one kept.
    if (port > 0 && port <= 65535)
        m_serverPort = port;
}

void cFreeDB::SelectDrive(const QString& drive)
{
    m_drive = drive;
    // Choosing a drive drops any table given through setDiscToc.
    m_givenToc.reset();
}

void cFreeDB::setDiscToc(const CddbToc& toc)
{
    m_givenToc = std::make_unique<CddbToc>(toc);
}

bool cFreeDB::CheckConnection()
{
    if (m_released || m_serverHost.isEmpty())
        return false;
    // This blocks the calling thread and closes the socket at once whatever the result; e.g. a
    // TimeOut of 20 waits at most 5000 ms.
    QTcpSocket probe;
    probe.connectToHost(m_serverHost, static_cast<quint16>(m_serverPort));
    const bool reached = probe.waitForConnected(qMin(m_timeOut, 5) * 1000);
    probe.abort();
    return reached;
}

template <typename F>
void cFreeDB::post(F&& raise)
{
    // The run number is captured now and compared when the queued call runs; if Abort or a new
    // Query has incremented m_run in between, the event is dropped.
    const uint64_t run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, run, raise = std::forward<F>(raise)]() {
            if (m_released || run != m_run)
                return;
            // Nothing of the control runs after the event: its handler may
            // release or delete it.
            raise();
        },
        Qt::QueuedConnection);
}

void cFreeDB::Query()
{
    if (m_released)
        return;
    // Abort increments m_run, so anything queued by an earlier lookup is discarded and this lookup
    // owns the new number.
    Abort();
    const uint64_t run = m_run;
    m_step = Step::Connecting;
    // A given table skips the drive but still starts through the event loop, so no event can come
    // before Query returns.
    if (m_givenToc) {
        const CddbToc toc = *m_givenToc;
        QMetaObject::invokeMethod(
            this, [this, run, toc]() { if (!m_released && run == m_run) startWithToc(toc); },
            Qt::QueuedConnection);
        return;
    }
    // A real drive may take a while to spin up: its table is read off the
    // event loop's thread.
    QPointer<cFreeDB> self(this);
    const QString drive = m_drive;
    // The worker holds only a QPointer, the run number and the drive name. Its result is queued to
    // the application object and checked against self, m_released and m_run before it touches the
    // control.
    std::thread([self, run, drive]() {
        QString error;
        const std::optional<CddbToc> toc = readDriveToc(drive, &error);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, toc, error]() {
                if (!self || self->m_released || run != self->m_run)
                    return;
                if (toc)
                    self->startWithToc(*toc);
                else
                    self->fail(1, error);
            },
            Qt::QueuedConnection);
    }).detach();
}

void cFreeDB::startWithToc(const CddbToc& toc)
{
    // The table is checked here as well because a table from setDiscToc reaches this point without
    // a check.
    if (!IsValidToc(toc)) {
        fail(1, QStringLiteral("The table of contents of the disc cannot be read."));
        return;
    }
    m_toc = toc;
    m_exchange.reset();
    m_step = Step::Connecting;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &cFreeDB::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &cFreeDB::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &cFreeDB::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &cFreeDB::onSocketError);
    const QString status = QStringLiteral("Connecting to %1...").arg(m_serverHost);
    post([this, status]() { emit Status(status); });
    post([this]() { emit Progress(10); });
    // m_timer covers the connection; m_deadline covers the whole lookup, e.g. 60 seconds for the
    // default TimeOut of 20.
    m_timer.start(m_timeOut * 1000);
    m_deadline.start(LookupDeadlineSeconds() * 1000);
    m_socket->connectToHost(m_serverHost, static_cast<quint16>(m_serverPort));
}

void cFreeDB::onConnected()
{
    m_step = Step::Exchange;
    // The exchange exists only after connecting; onReadyRead ignores bytes until then.
    m_exchange = std::make_unique<CddbExchange>(
        m_toc, CddbGreeting{m_userName, m_userHost, m_clientName, m_clientVersion});
    m_timer.start(m_timeOut * 1000);
    post([this]() { emit Status(QStringLiteral("Connected.")); });
}

void cFreeDB::onReadyRead()
{
    if (!m_socket || !m_exchange)
        return;
    // All available bytes go to the exchange, which returns the actions to take; any arrival
    // restarts the per-reply timer.
    const QVector<CddbAction> actions = m_exchange->feed(m_socket->readAll());
    m_timer.start(m_timeOut * 1000);
    for (const CddbAction& action : actions) {
        switch (action.kind) {
        case CddbAction::Kind::Send:
            // Commands go out as UTF-8 lines ended by CR LF.
            m_socket->write(action.text.toUtf8() + "\r\n");
            break;
        case CddbAction::Kind::Status:
            post([this, text = action.text]() { emit Status(text); });
            break;
        case CddbAction::Kind::Progress:
            post([this, percent = action.value]() { emit Progress(percent); });
            break;
        case CddbAction::Kind::Fail:
            // Fail and Record both stop the connection and return, so later actions in the same
            // batch are dropped.
            fail(action.value, action.text);
            return;
        case CddbAction::Kind::Record:
            finishWithRecord();
            return;
        }
    }
}

void cFreeDB::finishWithRecord()
{
    const CddbRecord record = m_exchange->record();
    // m_step becomes Done before the socket closes, so the timeout and disconnect handlers treat
    // the end as normal.
    m_step = Step::Done;
    if (m_socket) {
        // quit is written and flushed before stopConnection aborts the socket.
        m_socket->write("quit\r\n");
        m_socket->flush();
    }
    stopConnection();
    post([this, artist = record.discArtist]() { emit DiscArtist(artist); });
    post([this, title = record.discTitle]() { emit DiscTitle(title); });
    for (int i = 0; i < record.tracks.size(); ++i) {
        const CddbNamePair track = record.tracks.at(i);
        // Track numbers count from 1 in record order.
        const auto number = static_cast<int16_t>(i + 1);
        post([this, track, number]() { emit TrackInfo(track.artist, number, track.title); });
    }
    post([this]() { emit Progress(100); });
    post([this]() { emit Status(QStringLiteral("Done.")); });
    // QueryDone is queued after every other event of the lookup, so a handler that deletes the
    // control there loses none of them.
    post([this]() { emit QueryDone(); });
}

void cFreeDB::onDisconnected()
{
    // A close after the record or after a stop is expected and not reported.
    if (m_step != Step::Done && m_step != Step::Idle)
        fail(2, QStringLiteral("The server closed the connection."));
}

void cFreeDB::onSocketError()
{
    if (!m_socket || m_step == Step::Done || m_step == Step::Idle)
        return;
    // A remote close reported as an error takes the disconnect path and gives its message.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    fail(2, QStringLiteral("The server %1 cannot be reached: %2").arg(m_serverHost, m_socket->errorString()));
}

void cFreeDB::onTimeOut()
{
    if (m_step != Step::Done && m_step != Step::Idle)
        fail(2, QStringLiteral("The server did not answer within %1 seconds.").arg(m_timeOut));
}

void cFreeDB::onDeadline()
{
    if (m_step != Step::Done && m_step != Step::Idle)
        fail(2, QStringLiteral("The lookup did not end within %1 seconds.").arg(LookupDeadlineSeconds()));
}

void cFreeDB::fail(int32_t code, const QString& text)
{
    stopConnection();
    m_step = Step::Idle;
    // The stop above ends the run; the error belongs to it all the same.
    post([this, code, text]() { emit Error(code, text); });
}

void cFreeDB::stopConnection()
{
    m_timer.stop();
    m_deadline.stop();
    // The pointer is cleared and the socket's signals are disconnected before abort, so aborting
    // cannot call back into these handlers. deleteLater defers destruction because this can run
    // inside one of the socket's own signals.
    if (m_socket) {
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void cFreeDB::Abort()
{
    // Incrementing m_run invalidates every event and worker result already queued for the earlier
    // lookup.
    ++m_run;
    stopConnection();
    m_step = Step::Idle;
}

void cFreeDB::Release()
{
    Abort();
    // Set after Abort, so any later Query returns at once.
    m_released = true;
}

} // namespace app
