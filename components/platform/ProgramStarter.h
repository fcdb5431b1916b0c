#pragma once
// Starting an outside program (the volume control, the help viewer) without
// waiting for it and without a shell: the program and each argument are
// handed over as they stand.
//
//   StartProgram({QStringLiteral("pavucontrol"), {}});
//
// Tests install a recorder (tests/support/RecordingStarter.h).
#include "base/settings/AppNotice.h"

namespace app {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Returns whether the program started.
    virtual bool startProgram(const CommandLine& command) = 0;
    // Why the last start failed, when the starter knows.
    virtual QString lastError() const { return {}; }
};

// The production starter: a detached process (StartCommandLine).
class DetachedProgramStarter final : public ProgramStarter {
public:
    bool startProgram(const CommandLine& command) override;
    QString lastError() const override { return m_lastError; }

private:
    QString m_lastError;
};

ProgramStarter& programStarter();
// Installs a starter (not owned); nullptr puts the production one back.
// Returns the one it replaces.
ProgramStarter* setProgramStarter(ProgramStarter* starter);

// Starts the program through the starter in use.
bool StartProgram(const CommandLine& command);
// The same; when it fails, why is set to the starter's reason.
bool StartProgram(const CommandLine& command, QString* why);

} // namespace app
