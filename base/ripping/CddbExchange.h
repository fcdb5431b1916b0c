#pragma once
// The client's side of one disc-database conversation, without the
// connection: fed the bytes the server sends, it says what to send back, what
// to show and how the lookup ends. The client control owns the socket and the
// timers and carries the actions out in order.
//
// The conversation: the server's greeting banner, "cddb hello", "proto 6",
// "cddb query" (an exact match, else the first valid match of a list), "cddb
// read" and the record. Lines over kCddbMaxLineBytes and replies over
// kCddbMaxReplyBytes end it with code 3, as does anything that is not the
// protocol or refuses a command; no match ends it with code 2.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

#include "base/ripping/CddbDisc.h"

namespace app {

// The words of the greeting; each is made a single protocol word when sent.
struct CddbGreeting {
    QString user;
    QString host;
    QString client;
    QString version;
};

struct CddbAction {
    enum class Kind {
        Send,      // text: a command line, without its line end
        Status,    // text: what the lookup is doing
        Progress,  // value: percent
        Fail,      // value: the error code, text: why; the last action
        Record,    // the record is read (see record()); the last action
    };
    Kind kind;
    QString text;
    int32_t value = 0;
};

class CddbExchange {
public:
    // Starts at the server's banner, for the given disc.
    CddbExchange(const CddbToc& toc, const CddbGreeting& greeting);

    // Takes the next bytes received and returns what they call for. After a
    // Fail or a Record action the exchange is over and takes nothing more.
    QVector<CddbAction> feed(const QByteArray& data);
    bool isOver() const { return m_step == Step::Over; }
    // The disc's record once a Record action was given.
    const CddbRecord& record() const { return m_record; }

private:
    enum class Step { Banner, Hello, Proto, Query, MatchList, Read, Record, Over };

    void handleLine(const QString& line);
    void handleStatus(int code, const QString& text);
    void send(const QString& command);
    void askForRecord(const CddbMatch& match);
    void fail(int32_t code, const QString& text);
    void act(CddbAction::Kind kind, const QString& text, int32_t value = 0);

    CddbToc m_toc;
    CddbGreeting m_greeting;
    Step m_step = Step::Banner;
    QByteArray m_buffer;
    qint64 m_replyBytes = 0;
    bool m_utf8 = false;
    QStringList m_body;
    bool m_haveMatch = false;
    CddbMatch m_firstMatch;
    CddbRecord m_record;
    QVector<CddbAction> m_actions;
};

} // namespace app
