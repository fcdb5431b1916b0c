#include "support/UserChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace testenv {
namespace {

// "uid gid group,group,..."
const char kUserVariable[] = "TREVANTO_TEST_CHILD_USER";
const char kFolderVariable[] = "TREVANTO_TEST_CHILD_FOLDER";
constexpr int kChildTimeoutMs = 120000;

bool failed(const char* step)
{
    ADD_FAILURE() << "the child cannot take the ids " << qgetenv(kUserVariable).toStdString() << " (" << step
                  << "): " << std::strerror(errno);
    return false;
}

} // namespace

SharedFolder::SharedFolder() : m_dir(QStringLiteral("/tmp/trevanto-test-XXXXXX"))
{
    if (m_dir.isValid())
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

void runAsUserInChild(const UserIds& user, const QString& folder)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QStringList groups;
    for (const gid_t group : user.groups)
        groups << QString::number(group);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kUserVariable),
               QStringLiteral("%1 %2 %3").arg(user.uid).arg(user.gid).arg(groups.join(QLatin1Char(','))));
    env.insert(QString::fromLatin1(kFolderVariable), folder);

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {filter});
    const bool ended = child.waitForFinished(kChildTimeoutMs);
    if (!ended)
        child.kill();
    const QByteArray output = child.readAll();
    const bool passed = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                        && output.contains("[  PASSED  ] 1 test.");
    EXPECT_TRUE(passed) << "the child run as user " << user.uid << " " << (ended ? "failed" : "did not end")
                        << ":\n"
                        << output.toStdString();
}

bool isUserChild() { return qEnvironmentVariableIsSet(kUserVariable); }

bool takeChildUser()
{
    const QStringList ids = qEnvironmentVariable(kUserVariable).split(QLatin1Char(' '));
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
    if (::setgid(gid_t(ids[1].toUInt())) != 0)
        return failed("setgid");
    if (::setuid(uid_t(ids[0].toUInt())) != 0)
        return failed("setuid");
    return true;
}

QString childFolder() { return qEnvironmentVariable(kFolderVariable); }

} // namespace testenv
