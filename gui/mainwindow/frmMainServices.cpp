// What the tool windows use of the main window: the end-of-job program, the
// speech file's name, opening a destination folder and the job balloon.
#include <QDir>
#include <QFileInfo>

#include "base/common/AppIdentity.h"
#include "base/common/FileHelpers.h"
#include "base/mainwindow/CommandRules.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cSysTray.h"
#include "gui/mainwindow/frmMain.h"

namespace app {
namespace {

std::function<QString()>& speechFormatSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

CommandLine frmMain::GetNoticAppParameters()
{
    return PrepareCommandLine(g_sAppNotice, GetNoticAppPlaceholders());
}

Placeholders frmMain::GetNoticAppPlaceholders()
{
    // The file placeholders read the last row of the items grid; an empty
    // grid leaves them as they stand.
    std::optional<NoticeRow> last;
    const int row = cGrid1->Rows();
    if (row > 0) {
        auto text = [&](const char* key) {
            const int col = cGrid1->ColumnIndex(QLatin1String(key));
            return col > 0 ? cGrid1->Cell(row, col).Text() : QString();
        };
        last = NoticeRow{text("Item Name"), text("Size"), text("Time"), text("Created")};
    }
    return MainNoticePlaceholders(g_sProductName, g_sVersion, last);
}

void frmMain::setSpeechFormatSource(std::function<QString()> source)
{
    speechFormatSource() = std::move(source);
}

QString frmMain::GetExt()
{
    return speechFormatSource() ? SpeechFormatExtension(speechFormatSource()()) : QString();
}

QString frmMain::CreateFileName(const QString& fallback)
{
    return SpeechFileName(QDateTime::currentDateTime(), GetExt(), fallback);
}

void frmMain::OpenDestFolder(const QString& folderText)
{
    QString folder = folderText;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QFileInfo(folder).isDir()) {
        if (MsgBox(CreateFolderQuestion(folder), MsgButtons::YesNo, MsgIcon::Information, QString(), this)
            != MsgResult::Yes)
            return;
        if (CreateFolderPath(folder) != 0)
            MsgBox(FolderNotCreatedMessage(folder), MsgButtons::OK, MsgIcon::None, QString(), this);
    }
    ShellOpen(this, folder);
}

void frmMain::ShowJobBalloon(const QString& message)
{
    cSysTray1->ShowBalloonTip(message, g_sProductName + QLatin1Char(' ') + g_sVersion, cSysTray::BalloonInfo, 30);
}

} // namespace app
