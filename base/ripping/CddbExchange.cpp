/*
 * Runs one CDDB lookup as a state machine over Step. feed cuts the incoming bytes into lines, and
 * handleLine either collects body lines (match list, record) or passes status lines to
 * handleStatus. Each handler queues CddbActions in m_actions. Every feed starts with an empty
 * queue and hands it back, so the caller gets the actions in the order they were queued. fail and
 * the end of the record both move to Over, after which feed returns nothing.
 */
#include "base/ripping/CddbExchange.h"

namespace app {

namespace {

// A greeting word must stay one word of the protocol line: blanks and
// control characters would split it or start another command.
QString greetingWord(const QString& text, const QString& fallback)
{
    // Example: " my host " trims to "my host" and becomes "my_host"; an all-blank text trims to
    // empty and takes the fallback; the result keeps at most 64 characters.
    QString word;
    for (QChar c : text.trimmed()) {
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f)
            word += QLatin1Char('_');
        else
            word += c;
    }
    word.truncate(64);
    return word.isEmpty() ? fallback : word;
}

} // namespace

CddbExchange::CddbExchange(const CddbToc& toc, const CddbGreeting& greeting)
    : m_toc(toc), m_greeting(greeting)
{
}

QVector<CddbAction> CddbExchange::feed(const QByteArray& data)
{
    m_actions.clear();
    if (m_step == Step::Over)
        return {};
    // send resets this count, so the limit applies to the reply to each command, not to the whole
    // conversation.
    m_replyBytes += data.size();
    if (m_replyBytes > kCddbMaxReplyBytes) {
        fail(3, QStringLiteral("The server's reply is larger than %1 bytes.").arg(kCddbMaxReplyBytes));
        return std::move(m_actions);
    }
    m_buffer += data;
    qsizetype end;
    while (m_step != Step::Over && (end = m_buffer.indexOf('\n')) >= 0) {
        // Checked before the line is taken off the buffer, so an oversized line is never decoded.
        if (end > kCddbMaxLineBytes) {
            fail(3, QStringLiteral("The server sent a line longer than %1 bytes.").arg(kCddbMaxLineBytes));
            break;
        }
        QByteArray raw = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        // Both \r\n and bare \n line ends are accepted.
        if (raw.endsWith('\r'))
            raw.chop(1);
        // The encoding is set by the answer to proto; every line before it is read as Latin-1.
        handleLine(m_utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw));
    }
    // A partial line still waiting for its newline is held to the same limit.
    if (m_step != Step::Over && m_buffer.size() > kCddbMaxLineBytes)
        fail(3, QStringLiteral("The server sent a line longer than %1 bytes.").arg(kCddbMaxLineBytes));
    if (m_step == Step::Over)
        m_buffer.clear();
    return std::move(m_actions);
}

void CddbExchange::act(CddbAction::Kind kind, const QString& text, int32_t value)
{
    m_actions.append(CddbAction{kind, text, value});
}

void CddbExchange::send(const QString& command)
{
    m_replyBytes = 0;
    act(CddbAction::Kind::Send, command);
}

void CddbExchange::fail(int32_t code, const QString& text)
{
    // The step becomes Over before the action is queued, so the feed loop stops after this line
    // and Fail stays the last action.
    m_step = Step::Over;
    act(CddbAction::Kind::Fail, text, code);
}

void CddbExchange::handleLine(const QString& line)
{
    if (m_step == Step::MatchList || m_step == Step::Record) {
        // A line holding only a dot ends a match list or a record.
        if (line == QLatin1String(".")) {
            if (m_step == Step::Record) {
                m_record = ParseCddbRecord(m_body, static_cast<int>(m_toc.trackOffsets.size()));
                m_body.clear();
                m_step = Step::Over;
                act(CddbAction::Kind::Record, QString());
            } else if (m_haveMatch) {
                askForRecord(m_firstMatch);
            } else {
                fail(2, QStringLiteral("The disc was not found in the database."));
            }
            return;
        }
        if (m_step == Step::Record) {
            m_body.append(line);
        } else if (!m_haveMatch) {
            if (const auto match = ParseCddbMatch(line)) {
                m_firstMatch = *match;
                m_haveMatch = true;
            }
        }
        return;
    }
    // Outside a body every line must be a status line; anything else ends the lookup with code 3.
    const auto status = ParseCddbStatus(line);
    if (!status) {
        fail(3, QStringLiteral("The server's reply is not of the disc-database protocol."));
        return;
    }
    handleStatus(status->code, status->text);
}

void CddbExchange::handleStatus(int code, const QString& text)
{
    switch (m_step) {
    case Step::Banner:
        if (code == 200 || code == 201) {
            m_step = Step::Hello;
            act(CddbAction::Kind::Status, QStringLiteral("Sending the greeting..."));
            act(CddbAction::Kind::Progress, QString(), 20);
            send(QStringLiteral("cddb hello %1 %2 %3 %4")
                     .arg(greetingWord(m_greeting.user, QStringLiteral("user")),
                          greetingWord(m_greeting.host, QStringLiteral("localhost")),
                          greetingWord(m_greeting.client, QStringLiteral("client")),
                          greetingWord(m_greeting.version, QStringLiteral("1"))));
        } else if (code >= 430 && code <= 434) {
            fail(2, QStringLiteral("The server refused the connection: %1").arg(text));
        } else {
            fail(3, QStringLiteral("The server did not greet: %1").arg(text));
        }
        break;
    case Step::Hello:
        // Both 200 and 402 let the conversation go on to proto.
        if (code == 200 || code == 402) {
            m_step = Step::Proto;
            send(QStringLiteral("proto 6"));
        } else {
            fail(3, QStringLiteral("The server refused the greeting: %1").arg(text));
        }
        break;
    case Step::Proto:
        // Level 6 sends texts in UTF-8; a server that cannot go there stays at
        // its level, whose texts are Latin-1.
        m_utf8 = (code == 200 || code == 201 || code == 502);
        // Any answer to proto moves on to the query; this step never ends the lookup.
        m_step = Step::Query;
        act(CddbAction::Kind::Status, QStringLiteral("Looking up the disc..."));
        act(CddbAction::Kind::Progress, QString(), 40);
        send(CddbQueryCommand(m_toc));
        break;
    case Step::Query:
        // With 200 the single match sits on the status line itself.
        if (code == 200) {
            const auto match = ParseCddbMatch(text);
            if (!match) {
                fail(3, QStringLiteral("The server's match cannot be read: %1").arg(text));
                return;
            }
            askForRecord(*match);
        } else if (code == 210 || code == 211) {
            // 210 and 211 announce a match list that ends with a dot; handleLine collects it.
            m_step = Step::MatchList;
        } else if (code == 202) {
            fail(2, QStringLiteral("The disc was not found in the database."));
        } else {
            fail(3, QStringLiteral("The server refused the query: %1").arg(text));
        }
        break;
    case Step::Read:
        if (code == 210) {
            // The record's lines follow until a dot; m_body is emptied so they start fresh.
            m_step = Step::Record;
            m_body.clear();
        } else if (code == 401) {
            fail(2, QStringLiteral("The disc was not found in the database."));
        } else {
            fail(3, QStringLiteral("The server refused to send the disc's record: %1").arg(text));
        }
        break;
    // MatchList, Record and Over never get here: handleLine handles body lines itself, and feed
    // stops at Over.
    default:
        break;
    }
}

void CddbExchange::askForRecord(const CddbMatch& match)
{
    // The step becomes Read before the command is queued, so the next status line is taken as the
    // answer to "cddb read <category> <id>".
    m_step = Step::Read;
    act(CddbAction::Kind::Status, QStringLiteral("Reading the disc's record..."));
    act(CddbAction::Kind::Progress, QString(), 70);
    send(QStringLiteral("cddb read %1 %2").arg(match.category, match.discId));
}

} // namespace app
