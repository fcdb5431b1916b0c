/*
 * Runs one test either as a parent that starts a child per cap, or as that child; an environment
 * variable carrying the cap tells the two apart.
 */
#include "support/CappedChild.h"

#include <QtGlobal>
#include <string>

#include "support/ChildRun.h"

namespace testenv {
namespace {

const char kCapVariable[] = "TREVANTO_TEST_FILE_SIZE_CAP";

} // namespace

bool runInCappedChildren(std::initializer_list<rlim_t> caps)
{
    // Set only in children, so a child never starts children of its own.
    if (qEnvironmentVariableIsSet(kCapVariable))
        return false;
    for (const rlim_t cap : caps)
        runCurrentTestInChild({{QString::fromLatin1(kCapVariable), QString::number(cap)}},
                              "the child with files capped at " + std::to_string(cap) + " bytes");
    return true;
}

rlim_t childFileSizeCap() { return rlim_t(qEnvironmentVariableIntValue(kCapVariable)); }

} // namespace testenv
