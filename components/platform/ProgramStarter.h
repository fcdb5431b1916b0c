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
};

// The production starter: a detached process (StartCommandLine).
class DetachedProgramStarter final : public ProgramStarter {
public:
    bool startProgram(const CommandLine& command) override;
};

ProgramStarter& programStarter();
// Installs a starter (not owned); nullptr puts the production one back.
// Returns the one it replaces.
ProgramStarter* setProgramStarter(ProgramStarter* starter);

// Starts the program through the starter in use.
bool StartProgram(const CommandLine& command);

} // namespace app
