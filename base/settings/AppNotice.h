#pragma once
// The external program that the Events settings name (g_sAppNotice): a
// command-line template with placeholders such as "[PROG_NAME]".
//
// The template is split into the program and its arguments first (blanks
// separate them, double quotes group them, as QProcess::splitCommand does);
// only then is each placeholder filled in, inside each argument and once, so
// a filled-in value can never add arguments or be expanded again. The program
// is started directly, without a shell.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace app {

struct CommandLine {
    QString program;
    QStringList arguments;
};

// Placeholder and the text that takes its place.
using Placeholders = QList<QPair<QString, QString>>;

// Every occurrence of a placeholder in the text replaced by its value, in
// one pass from left to right (case-sensitive; where two placeholders start
// at the same place the one listed first wins).
QString FillPlaceholders(const QString& text, const Placeholders& placeholders);

// The template split into program and arguments, each filled in; an empty
// program when the template holds nothing to run.
CommandLine PrepareCommandLine(const QString& commandTemplate, const Placeholders& placeholders = {});

// Starts the program detached, without a shell; false when it could not be
// started (or there is no program), with the reason in error when given.
bool StartCommandLine(const CommandLine& command, QString* error = nullptr);

} // namespace app
