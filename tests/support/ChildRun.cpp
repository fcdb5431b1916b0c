/*
 * Starts this executable again, filtered to the running test and with extra environment variables.
 * It waits for the child within a bound and turns the outcome into a gtest expectation that
 * carries the child's combined output.
 */
#include "support/ChildRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace testenv {
namespace {

constexpr int kChildTimeoutMs = 120000;

} // namespace

void runCurrentTestInChild(const QList<QPair<QString, QString>>& variables, const std::string& who)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An added variable replaces any variable of the same name that the parent has.
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {filter});
    const bool ended = child.waitForFinished(kChildTimeoutMs);
    if (!ended)
        child.kill();
    const QByteArray output = child.readAll();
    // Requiring gtest's one-test summary makes a filter that matched nothing count as a failure,
    // even though such a child exits with 0.
    const bool passed = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                        && output.contains("[  PASSED  ] 1 test.");
    EXPECT_TRUE(passed) << who << " " << (ended ? "failed" : "did not end") << ":\n" << output.toStdString();
}

} // namespace testenv
