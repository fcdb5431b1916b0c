/*
 * Drives a data-disc burn on one of two engines and turns each engine's events into log lines and
 * status texts. The constructor connects both writers to the same handlers once. start picks the
 * writer, points m_texts at that engine's fixed table, hands over the files and records the writer
 * in m_running. Finished, Failed and abort clear m_running. The handlers read the table of the
 * last start, whichever writer raised the event.
 */
#include "gui/burning/DataDiscBurn.h"

#include <QList>

#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "base/common/AppIdentity.h"
#include "base/common/PathHelpers.h"
#include "base/common/TextFiles.h"
#include "base/common/UserSettings.h"

namespace app {

using Stage = burn::DataDiscWriter::BurnStage;

struct DataDiscBurn::Texts {
    struct StageText {
        Stage stage;
        QString log;
        QString status;
    };
    QString handingOver;     // before the files are handed over (empty: none)
    QList<StageText> stages;
    QString finished;
    bool errorWithCode;      // "message (code)" rather than the message alone
    bool idleBeforeEndEvents;
};

namespace {

// The page that offers the disc writing libraries engine 2 stands on.
const QString kEngine2PageDefault = QStringLiteral("https://packages.debian.org/stable/libburn4");

} // namespace

DataDiscBurn::DataDiscBurn(cAudioDataBurner& engine1, cBurner& engine2, QObject* parent)
    : QObject(parent), m_engine1(engine1), m_engine2(engine2)
{
    // Both writers are wired here once, so start never has to connect or disconnect anything.
    for (burn::DataDiscWriter* w : std::initializer_list<burn::DataDiscWriter*>{&m_engine1, &m_engine2}) {
        using W = burn::DataDiscWriter;
        connect(w, &W::Stage, this, &DataDiscBurn::stage);
        connect(w, &W::Progress, this, &DataDiscBurn::Progress);
        // The count goes to the log only; the empty second argument leaves the status text as it
        // is.
        connect(w, &W::FileCount, this, [this](qint32 files, qint32 dirs) {
            const QString line = QString::number(files) + QStringLiteral(" files to burn.") + kCrLf
                                 + QString::number(dirs) + QStringLiteral(" dirs to burn.");
            emit Line(line, QString());
        });
        // Only the file name is shown: "/music/a.mp3" gives "Adding:a.mp3" for both log and
        // status.
        connect(w, &W::AddingFile, this, [this](const QString& path) {
            const QString line = QStringLiteral("Adding:") + GetFileName(path);
            emit Line(line, line);
        });
        // m_running is cleared before Ended is emitted, so a handler of Ended already sees
        // isBurning() as false.
        connect(w, &W::Finished, this, [this] {
            m_running = nullptr;
            emit Line(m_texts->finished, m_texts->finished);
            emit Ended(true);
        });
        connect(w, &W::Failed, this, &DataDiscBurn::failed);
    }
}

DataDiscBurn::~DataDiscBurn() = default;

burn::DataDiscWriter& DataDiscBurn::engine(bool engine1)
{
    if (engine1)
        return m_engine1;
    return m_engine2;
}

// Returns false even when the user answers Yes; Yes only opens the advice page, and the burn must
// be started again later.
bool DataDiscBurn::CheckEngine2(QWidget* parent)
{
    if (m_engine2.available())
        return true;
    const QString advice = QStringLiteral("Windows XP/2003 users - You need to install the IMAPI2 from Microsoft... ")
                           + kCrLf + kCrLf + QStringLiteral("Continue?");
    if (MsgBox(advice, MsgButtons::YesNo, MsgIcon::Information, QString(), parent) == MsgResult::Yes)
        ShellOpen(parent, Engine2AdvicePage());
    return false;
}

// The per-user value wins over the built-in default; surrounding spaces are trimmed.
QString DataDiscBurn::Engine2AdvicePage()
{
    return UserSettings::get(g_sProductName, QStringLiteral("BurnerEngine"), QStringLiteral("Engine2Page"),
                             kEngine2PageDefault)
        .trimmed();
}

DataDiscBurn::Start DataDiscBurn::start(bool engine1, const burn::DataDiscJob& job, const QStringList& files,
                                        const std::function<void(const QString&)>& refusedFile)
{
    // Both tables are static, so m_texts may keep pointing at them after start returns.
    static const Texts one{
        QStringLiteral("Add files to burn."),
        {{Stage::Started, QStringLiteral("Start the burning process..."), QStringLiteral("Start the burning process...")},
         {Stage::Closing, QStringLiteral("Closing session..."), QStringLiteral("Closing session...")}},
        QStringLiteral("Finished"),
        false,
        false};
    static const Texts two{
        QString(),
        {{Stage::Initializing, QStringLiteral("BurnerInitializing..."), QStringLiteral("BurnerInitializing...")},
         {Stage::Started, QStringLiteral("StartBurning..."), QStringLiteral("StartBurning...")},
         {Stage::Closing, QStringLiteral("BurnerFinalization - Please wait..."), QStringLiteral("BurnerFinalization")},
         {Stage::DoneBurn, QStringLiteral("BurnerDoneBurn."), QStringLiteral("BurnerDoneBurn.")},
         {Stage::Completed, QStringLiteral("BurnerCompleted."), QStringLiteral("BurnerCompleted.")},
         {Stage::Canceled, QStringLiteral("BurnerCanceled..."), QStringLiteral("BurnerCanceled...")}},
        QStringLiteral("BurnerEnd."),
        true,
        true};

    burn::DataDiscWriter& writer = engine(engine1);
    // Checked before the writer's file list is touched, so a refused job leaves that list as it
    // was.
    if (!writer.canWrite(job))
        return Start::NothingToBurn;
    // m_texts is set even when no file is accepted below, so idleBeforeEndEvents follows this call
    // either way.
    m_texts = engine1 ? &one : &two;
    if (!m_texts->handingOver.isEmpty())
        emit Line(m_texts->handingOver, QString());
    // Files of an earlier burn would otherwise stay on the list.
    writer.clearFiles();
    int accepted = 0;
    for (const QString& path : files) {
        if (writer.addFile(path))
            ++accepted;
        else if (refusedFile)
            refusedFile(path);
    }
    // With 3 files of which 2 are refused, accepted is 1 and the burn starts; only when all are
    // refused does no burn begin.
    if (accepted == 0)
        return Start::NothingToBurn;
    // Set before start so that stage events raised while the writer starts already find the
    // running writer.
    m_running = &writer;
    writer.start(job);
    return Start::Started;
}

bool DataDiscBurn::isBurning() const
{
    return m_running && m_running->isBurning();
}

bool DataDiscBurn::canAbort() const
{
    return isBurning() && m_running->canAbort();
}

void DataDiscBurn::abort()
{
    // Does nothing when no burn runs or the running writer cannot be stopped.
    if (!canAbort())
        return;
    m_running->abort();
    m_running = nullptr;
}

bool DataDiscBurn::idleBeforeEndEvents() const
{
    return m_texts && m_texts->idleBeforeEndEvents;
}

// Events are ignored until a burn has been started. A stage missing from the table logs nothing:
// engine 1 lists no Initializing or Completed stage, so those stay silent.
void DataDiscBurn::stage(Stage stage)
{
    if (!m_texts)
        return;
    // Writing is emitted before the Started line is logged; it reports whether Abort can stop this
    // writer.
    if (stage == Stage::Started)
        emit Writing(m_running && m_running->canAbort());
    for (const Texts::StageText& t : m_texts->stages) {
        if (t.stage == stage)
            emit Line(t.log, t.status);
    }
}

// For engine 2, code "E12" and message "No disc" give "No disc (E12)"; engine 1 shows "No disc"
// alone.
void DataDiscBurn::failed(const QString& code, const QString& message)
{
    m_running = nullptr;
    const QString line =
        m_texts && m_texts->errorWithCode ? message + QStringLiteral(" (") + code + QLatin1Char(')') : message;
    emit Line(line, line);
    emit Ended(false);
}

} // namespace app
