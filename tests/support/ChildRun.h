#pragma once
// Runs the current test again in a child process of this executable, for
// itself alone, with variables added to its environment (the child reads
// them to know what it is to do). The child is a fresh process: none of the
// parent's threads or state goes with it. Used by CappedChild and UserChild.
#include <QList>
#include <QPair>
#include <QString>
#include <string>

namespace testenv {

// Fails the current test, with the child's output, when the child fails or
// does not end within two minutes; `who` names the child in that failure.
void runCurrentTestInChild(const QList<QPair<QString, QString>>& variables, const std::string& who);

} // namespace testenv
