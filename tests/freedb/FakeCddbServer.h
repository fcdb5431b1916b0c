#pragma once
// A disc-database server on 127.0.0.1 for the tests, on the test's own event
// loop. Each command line the client sends is answered by the script; every
// line received is kept.
#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

class FakeCddbServer : public QObject {
public:
    // What to send for one command line: the bytes, and whether to close the
    // connection after them. An empty reply sends nothing (a silent server).
    struct Reply {
        QByteArray bytes;
        bool close = false;
    };
    using Script = std::function<Reply(const QString& command)>;

    explicit FakeCddbServer(Script script, QByteArray banner = "201 fake CDDBP server ready\r\n")
        : m_script(std::move(script)), m_banner(std::move(banner))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_trickle, &QTimer::timeout, this, [this]() {
            if (!m_client || m_client->state() != QAbstractSocket::ConnectedState) {
                m_trickle.stop();
                return;
            }
            m_client->write(m_trickleText.mid(m_trickleAt % m_trickleText.size(), 1));
            ++m_trickleAt;
        });
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                m_client = s;
                ++m_connections;
                connect(s, &QTcpSocket::disconnected, this, [this]() { ++m_disconnects; });
                connect(s, &QTcpSocket::readyRead, this, [this, s]() { onRead(s); });
                if (!m_banner.isEmpty())
                    s->write(m_banner);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    const QStringList& received() const { return m_received; }
    int connections() const { return m_connections; }
    int disconnects() const { return m_disconnects; }
    // Sends bytes on the open connection now (a late answer).
    void sendLate(const QByteArray& bytes)
    {
        if (m_client)
            m_client->write(bytes);
    }

    // From now on sends one byte of the text every intervalMs on the open
    // connection, over and over, until the connection ends (a server that
    // keeps each read alive but never finishes).
    void trickle(const QByteArray& text, int intervalMs)
    {
        m_trickleText = text;
        m_trickleAt = 0;
        m_trickle.setInterval(intervalMs);
        m_trickle.start();
    }
    qint64 trickled() const { return m_trickleAt; }

private:
    void onRead(QTcpSocket* s)
    {
        m_pending += s->readAll();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            m_received.append(line);
            const Reply reply = m_script(line);
            if (!reply.bytes.isEmpty())
                s->write(reply.bytes);
            if (reply.close) {
                s->flush();
                s->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer m_server;
    Script m_script;
    QByteArray m_banner;
    QByteArray m_pending;
    QStringList m_received;
    QPointer<QTcpSocket> m_client;
    int m_connections = 0;
    int m_disconnects = 0;
    QTimer m_trickle;
    QByteArray m_trickleText;
    qint64 m_trickleAt = 0;
};
