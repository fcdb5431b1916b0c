/*
 * Keeps one replaceable program starter. programStarter() returns the installed starter or else a
 * function-local DetachedProgramStarter, and StartProgram forwards each command to it. The
 * two-argument StartProgram reads lastError from the same starter right after a failed start.
 */
#include "components/platform/ProgramStarter.h"

namespace app {
namespace {

// Returning a reference to the static pointer lets setProgramStarter assign through it.
ProgramStarter*& installed()
{
    static ProgramStarter* starter = nullptr;
    return starter;
}

} // namespace

bool DetachedProgramStarter::startProgram(const CommandLine& command)
{
    // Cleared first so a success never leaves an earlier failure's text behind.
    m_lastError.clear();
    return StartCommandLine(command, &m_lastError);
}

ProgramStarter& programStarter()
{
    static DetachedProgramStarter production;
    return installed() ? *installed() : production;
}

ProgramStarter* setProgramStarter(ProgramStarter* starter)
{
    ProgramStarter* previous = installed();
    installed() = starter;
    return previous;
}

bool StartProgram(const CommandLine& command)
{
    return programStarter().startProgram(command);
}

bool StartProgram(const CommandLine& command, QString* why)
{
    ProgramStarter& starter = programStarter();
    const bool started = starter.startProgram(command);
    if (!started && why)
        *why = starter.lastError();
    return started;
}

} // namespace app
