/*
 * Turns the Events command template into a program and its arguments and starts it detached.
 * PrepareCommandLine splits the template first, then FillPlaceholders fills each token, and
 * StartCommandLine launches the result.
 */
#include "base/settings/AppNotice.h"

#include <QProcess>

namespace app {

QString FillPlaceholders(const QString& text, const Placeholders& placeholders)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [key, value] : placeholders) {
            // Empty keys are skipped; one would match at every position without moving i forward.
            if (!key.isEmpty() && QStringView(text).mid(i).startsWith(key)) {
                // The value is not scanned again. Example: with [A] as "[B]" and then [B] as "x",
                // "[A][B]" becomes "[B]x".
                out += value;
                i += key.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

CommandLine PrepareCommandLine(const QString& commandTemplate, const Placeholders& placeholders)
{
    QString flat = commandTemplate;
    // A multi-line box may hold line breaks; they separate like blanks.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Example: notify "[PROG_NAME] done" with [PROG_NAME] as "My App" gives the program notify and
    // the single argument "My App done".
    const QStringList tokens = QProcess::splitCommand(flat);
    CommandLine command;
    if (tokens.isEmpty())
        return command;
    command.program = FillPlaceholders(tokens.first(), placeholders);
    for (qsizetype k = 1; k < tokens.size(); ++k)
        command.arguments << FillPlaceholders(tokens[k], placeholders);
    return command;
}

bool StartCommandLine(const CommandLine& command, QString* error)
{
    if (command.program.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no program to start.");
        return false;
    }
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (process.startDetached())
        return true;
    // errorString is read from the same object that failed to start.
    if (error)
        *error = process.errorString();
    return false;
}

} // namespace app
