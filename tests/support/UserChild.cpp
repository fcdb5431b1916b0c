/*
 * Lets a test rerun itself in a child process under another user's ids. The parent encodes the ids
 * and a folder into two environment variables and hands them to runCurrentTestInChild. The child
 * is recognised by the first variable, parses the ids back and drops to them. SharedFolder gives
 * both processes a place to work.
 */
#include "support/UserChild.h"

#include "support/ChildRun.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <string>
#include <unistd.h>

namespace testenv {
namespace {

// "uid gid group,group,..."
const char kUserVariable[] = "TREVANTO_TEST_CHILD_USER";
const char kFolderVariable[] = "TREVANTO_TEST_CHILD_FOLDER";

bool failed(const char* step)
{
    // The message quotes the raw variable and errno as the failed call left it.
    ADD_FAILURE() << "the child cannot take the ids " << qgetenv(kUserVariable).toStdString() << " (" << step
                  << "): " << std::strerror(errno);
    return false;
}

} // namespace

SharedFolder::SharedFolder() : m_dir(QStringLiteral("/tmp/trevanto-test-XXXXXX"))
{
    // QTemporaryDir makes the folder accessible only to its owner. Widening it to 0755 lets the
    // child's user enter and list it, while only the owner can write at its top.
    if (m_dir.isValid())
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

void runAsUserInChild(const UserIds& user, const QString& folder)
{
    QStringList groups;
    for (const gid_t group : user.groups)
        groups << QString::number(group);
    // For uid 1000, gid 100 and groups {24, 27}, the variable reads "1000 100 24,27". With no
    // groups it reads "1000 100 " and ends in a space.
    runCurrentTestInChild(
        {{QString::fromLatin1(kUserVariable),
          QStringLiteral("%1 %2 %3").arg(user.uid).arg(user.gid).arg(groups.join(QLatin1Char(',')))},
         {QString::fromLatin1(kFolderVariable), folder}},
        "the child run as user " + std::to_string(user.uid));
}

bool isUserChild() { return qEnvironmentVariableIsSet(kUserVariable); }

bool takeChildUser()
{
    const QStringList ids = qEnvironmentVariable(kUserVariable).split(QLatin1Char(' '));
    // An empty group list still splits into three fields, the last one empty. SkipEmptyParts then
    // yields no groups, so setgroups clears them all.
    if (ids.size() != 3) {
        ADD_FAILURE() << "no ids in " << kUserVariable;
        return false;
    }
    std::vector<gid_t> groups;
    for (const QString& group : ids[2].split(QLatin1Char(','), Qt::SkipEmptyParts))
        groups.push_back(gid_t(group.toUInt()));
    // The C library changes the ids of every thread of the process.
    if (::setgroups(groups.size(), groups.data()) != 0)
        return failed("setgroups");
    // Groups and gid must be set while the process is still root. Once setuid gives up root, the
    // system would refuse the other two calls.
    if (::setgid(gid_t(ids[1].toUInt())) != 0)
        return failed("setgid");
    if (::setuid(uid_t(ids[0].toUInt())) != 0)
        return failed("setuid");
    return true;
}

QString childFolder() { return qEnvironmentVariable(kFolderVariable); }

} // namespace testenv
