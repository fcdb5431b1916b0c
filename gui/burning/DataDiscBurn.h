#pragma once
// The burn stage of the MP3/WMA CD Maker: its two engines behind the one
// data-disc writer interface, and what each engine's events say in the log.
// The engine is chosen once, when a burn starts; from then on the window
// hears only these events, whichever engine writes:
//
//   DataDiscBurn burn(cAudioDataBurner1, cBurner1);
//   connect(&burn, &DataDiscBurn::Line, ...);    // log line and status text
//   if (burn.start(engine1, job, files, onRefusedFile) == DataDiscBurn::Start::NothingToBurn) ...
//
// Engine 1 says "Start the burning process...", "Closing session...",
// "Finished" and an error's message; engine 2 names its own steps
// ("BurnerInitializing...", "StartBurning...", ..., "BurnerEnd.") and shows
// an error as "message (code)".
#include <QObject>

class QWidget;
#include <QStringList>
#include <functional>

#include "components/burner/DataDiscWriter.h"

namespace app {

class DataDiscBurn : public QObject {
    Q_OBJECT
public:
    DataDiscBurn(cAudioDataBurner& engine1, cBurner& engine2, QObject* parent = nullptr);
    ~DataDiscBurn() override;

    burn::DataDiscWriter& engine(bool engine1);

    // Engine 2 can be used; when not, the advice question (Yes opens the
    // page that offers its libraries, per-user "BurnerEngine"/"Engine2Page").
    bool CheckEngine2(QWidget* parent);
    static QString Engine2AdvicePage();

    enum class Start { Started, NothingToBurn };
    // Hands the files to the engine and starts it; `refusedFile` hears of each
    // file the engine does not take. NothingToBurn (and no burn) when the
    // engine cannot write the job or takes none of the files.
    Start start(bool engine1, const burn::DataDiscJob& job, const QStringList& files,
                const std::function<void(const QString&)>& refusedFile);

    bool isBurning() const;
    // The running burn can be stopped.
    bool canAbort() const;
    // Stops the running burn (where it can be stopped); no event follows.
    void abort();
    // Engine 2 hands the window back before the end-of-job events of a
    // finished burn, engine 1 after them (of the last burn started).
    bool idleBeforeEndEvents() const;

signals:
    // A step of the burn: the log line and the status text.
    void Line(const QString& log, const QString& status);
    void Progress(int percent);
    // The disc is being written; Abort can stop it only when `abortable`.
    void Writing(bool abortable);
    // The burn ended: well (the disc was written and checked) or not.
    void Ended(bool ok);

private:
    struct Texts;
    void stage(burn::DataDiscWriter::BurnStage stage);
    void failed(const QString& code, const QString& message);

    burn::AudioDataDiscWriter m_engine1;
    burn::BurnerDataDiscWriter m_engine2;
    burn::DataDiscWriter* m_running = nullptr;
    const Texts* m_texts = nullptr;
};

} // namespace app
