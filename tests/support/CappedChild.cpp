#include "support/CappedChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace testenv {
namespace {

const char kCapVariable[] = "TREVANTO_TEST_FILE_SIZE_CAP";
constexpr int kChildTimeoutMs = 120000;

} // namespace

bool runInCappedChildren(std::initializer_list<rlim_t> caps)
{
    if (qEnvironmentVariableIsSet(kCapVariable))
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    for (const rlim_t cap : caps) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCapVariable), QString::number(cap));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {filter});
        const bool ended = child.waitForFinished(kChildTimeoutMs);
        if (!ended)
            child.kill();
        const QByteArray output = child.readAll();
        const bool passed = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                            && output.contains("[  PASSED  ] 1 test.");
        EXPECT_TRUE(passed) << "the child with files capped at " << cap << " bytes "
                            << (ended ? "failed" : "did not end") << ":\n"
                            << output.toStdString();
    }
    return true;
}

rlim_t childFileSizeCap() { return rlim_t(qEnvironmentVariableIntValue(kCapVariable)); }

} // namespace testenv
