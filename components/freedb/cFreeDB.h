#pragma once
// The disc-database client control: looks up the audio CD in a drive over the
// CDDB protocol (CDDBP, one TCP connection) and reports the disc's artist and
// title and each track's artist and title as events.
//
// Query reads the drive's table of contents, works out the disc ID, greets
// the server, asks for the disc (an exact match, else the first of a list of
// inexact ones) and reads its record. Everything runs on the thread that owns
// the control, driven by the socket's events; the events below are raised
// from the event loop, never before Query has returned, each from a call of
// its own. After Abort or Release nothing more is raised, and a handler may
// call Abort or Release (or delete the control) from inside any event.
//
// Error codes:
//   1  the drive holds no disc whose table of contents can be read
//   2  the lookup is over: no match, the server cannot be reached, it closed
//      the connection, it did not answer within TimeOut seconds, or the
//      whole lookup did not end within LookupDeadlineSeconds()
//   3  the server's reply could not be used: not the protocol, a line or a
//      reply over the limits, a refusal of the greeting or of a command
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "base/ripping/CddbDisc.h"
#include "base/ripping/CddbExchange.h"

class QTcpSocket;

namespace app {

class cFreeDB : public QObject {
    Q_OBJECT
public:
    explicit cFreeDB(QObject* parent = nullptr);
    ~cFreeDB() override;

    // True when the configured server accepts a connection within
    // min(TimeOut, 5) seconds. Blocks for at most that long.
    bool CheckConnection();
    // The drive whose disc is looked up: a CD device ("/dev/sr0") or a disc
    // image (.cue or .toc file) as the drive list names it.
    void SelectDrive(const QString& drive);
    QString SelectedDrive() const { return m_drive; }

    // Seconds to wait for the connection and for each reply.
    int32_t TimeOut() const { return m_timeOut; }
    // The bound on a whole lookup, from the connection attempt to the record,
    // however the server paces its bytes: TimeOut for the connection and twice
    // TimeOut for the whole exchange.
    int32_t LookupDeadlineSeconds() const { return 3 * m_timeOut; }
    void setTimeOut(int32_t seconds);
    QString ServerHost() const { return m_serverHost; }
    void setServerHost(const QString& host) { m_serverHost = host.trimmed(); }
    int32_t ServerPort() const { return m_serverPort; }
    void setServerPort(int32_t port);
    QString UserName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }
    QString UserHost() const { return m_userHost; }
    void setUserHost(const QString& host) { m_userHost = host; }
    QString ClientName() const { return m_clientName; }
    void setClientName(const QString& name) { m_clientName = name; }
    QString ClientVersion() const { return m_clientVersion; }
    void setClientVersion(const QString& version) { m_clientVersion = version; }

    // Starts the lookup of the selected drive's disc and returns at once. A
    // lookup still running is abandoned first.
    void Query();
    // Stops a running lookup: no further event. Harmless when none runs.
    void Abort();
    // Abort, and the last call on the control: a Query after it does nothing.
    void Release();

    // The table of contents to look up instead of reading the drive's; used
    // when the caller already holds it. Cleared by SelectDrive.
    void setDiscToc(const CddbToc& toc);

signals:
    void QueryDone();
    void Error(int32_t Code, QString Text);
    void Status(QString Text);
    // How far the lookup is, 0 to 100.
    void Progress(int32_t Percent);
    void DiscArtist(QString Text);
    void DiscTitle(QString Text);
    void TrackInfo(QString Artist, int16_t Track, QString Title);

private:
    enum class Step { Idle, Connecting, Exchange, Done };

    void startWithToc(const CddbToc& toc);
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    void onTimeOut();
    void onDeadline();
    void finishWithRecord();
    void fail(int32_t code, const QString& text);
    void stopConnection();
    // Raises an event later from the event loop, unless the lookup it belongs
    // to has been stopped by then.
    template <typename F>
    void post(F&& raise);

    QString m_drive;
    std::unique_ptr<CddbToc> m_givenToc;
    int32_t m_timeOut = 20;
    QString m_serverHost;
    int32_t m_serverPort = 8880;
    QString m_userName;
    QString m_userHost;
    QString m_clientName = QStringLiteral("Trevanto");
    QString m_clientVersion = QStringLiteral("1.1");

    QTcpSocket* m_socket = nullptr;
    QTimer m_timer;     // the connection or the next bytes
    QTimer m_deadline;  // the whole lookup
    Step m_step = Step::Idle;
    CddbToc m_toc;
    std::unique_ptr<CddbExchange> m_exchange;
    uint64_t m_run = 0;  // changes whenever a lookup starts or stops
    bool m_released = false;
};

} // namespace app
