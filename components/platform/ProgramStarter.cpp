#include "components/platform/ProgramStarter.h"

namespace app {
namespace {

ProgramStarter*& installed()
{
    static ProgramStarter* starter = nullptr;
    return starter;
}

} // namespace

bool DetachedProgramStarter::startProgram(const CommandLine& command)
{
    return StartCommandLine(command);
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

} // namespace app
