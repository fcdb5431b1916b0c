/*
 * Runs one file through the one-file conversion window and reports whether the destination file
 * exists afterwards, together with any error text the converter control raised while the window
 * ran.
 */
#include "gui/studio/StudioConversion.h"

#include <QFileInfo>

#include "components/converter/IAudioConverter.h"
#include "components/platform/Form.h"
#include "gui/jobs/g_frmAudioEditorProc.h"

namespace app {

OneFileConversion ConvertOneFile(const QString& source, const QString& destination,
                                 const std::optional<QString>& target, QWidget* busy)
{
    OneFileConversion result;
    // The shared aborted flag is cleared first, so only an abort raised during this run counts
    // when the result is judged below.
    bool& aborted = g_frmAudioEditorProc::abortedFlag();
    aborted = false;

    class g_frmAudioEditorProc& proc = g_frmAudioEditorProc();
    proc.Load();
    // The local watch object is the context of the error connection, so the connection ends when
    // this function returns; the lambda writes into result by reference and must not outlive it.
    QObject watch;
    if (proc.cAudioConverter1)
        QObject::connect(proc.cAudioConverter1, &IAudioConverter::Error, &watch,
                         [&result](int code, const QString& text) {
                             result.error = text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
                         });
    if (target) {
        proc.g_sConvertToTarget = *target;
        proc.g_bConvertTo = true;
    }
    proc.ConvertFile(source, destination);
    if (auto* form = qobject_cast<Form*>(busy))
        form->setMousePointer(Form::vbDefault);
    proc.ShowModal();

    result.made = !aborted && QFileInfo(destination).isFile();
    // A run that was not aborted, made no file and raised no converter error still gets a reason,
    // so callers can always tell an abort (empty error) from a failure.
    if (!result.made && result.error.isEmpty() && !aborted)
        result.error = QStringLiteral("no file was written");
    return result;
}

} // namespace app
