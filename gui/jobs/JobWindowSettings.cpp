// The job-window frame's destination, target format, output names and tags.
#include "gui/jobs/JobWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/winctl/cGrid.h"
#include "base/common/AppIdentity.h"
#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/PathHistory.h"
#include "base/common/TextFiles.h"
#include "base/settings/StoredValues.h"
#include "base/settings/TargetFormatSettings.h"
#include "gui/jobs/ComboLink.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"
#include "gui/settings/g_frmProgParameters.h"

namespace app {

namespace {

// Turns a destination-format index into the name written in the log. An index below 0 or above 5
// falls back to the first name, so -1 from a failed lookup logs "WAV".
QString destinationFormatLogName(int32_t index)
{
    static const char* const names[] = {"WAV", "ACM WAV", "MP3", "WMA", "OGG", "APE"};
    return QLatin1String(names[(index >= 0 && index < 6) ? index : 0]);
}

} // namespace

// ============================================================================
// Destination, target format and output names
// ============================================================================

int JobWindow::SetDestination()
{
    // The format text goes to the run control only when one exists, but the log line is written
    // either way; the result is always 0.
    const QString format = cboTargetFormat->currentText();
    if (m_run.control())
        m_run.control()->setTargetFormat(format);
    AddLog(QStringLiteral("Destination format: ") + destinationFormatLogName(GetDestinationFormatIndex(format)));
    return 0;
}

// Gathers the name pattern, the row's source file and item name, the target format, the job clock
// and the current locale, and lets the free app::CreateDestFileName build the name; this member
// only reads the grid and the combos.
QString JobWindow::CreateDestFileName(int row)
{
    DestNameInput in;
    in.pattern = cboFileName->currentText();
    in.row = row;
    in.sourceFile = cellText(row, QStringLiteral("COL_FILE"));
    in.itemName = cellText(row, QStringLiteral("Item Name"));
    in.targetFormat = cboTargetFormat->currentText();
    in.now = JobNow();
    in.locale = QLocale();
    return app::CreateDestFileName(in);
}

QString JobWindow::GetSubFolder()
{
    return app::GetSubFolder(chkCreateSubFolder->isChecked(), txtUndeForlder->text());
}

// The output path is destination, then sub folder, then name, all read from the controls at call
// time.
QString JobWindow::OutputPath(const QString& name)
{
    return JoinOutputPath(runDestination(), GetSubFolder(), name);
}

QString JobWindow::runDestination() const
{
    // The destination is the combo's current text, so a path typed but never saved to the history
    // still takes effect.
    return txtToPath->currentText();
}

void JobWindow::CheckUnderFolderEna()
{
    // Focus and select-all happen only while the window is visible, so setting the box up before
    // the window shows does not move focus.
    if (chkCreateSubFolder->isChecked()) {
        txtUndeForlder->setEnabled(true);
        if (isVisible()) {
            txtUndeForlder->setFocus();
            txtUndeForlder->selectAll();
        }
    } else {
        txtUndeForlder->setEnabled(false);
    }
}

void JobWindow::chkCreateSubFolder_Click()
{
    CheckUnderFolderEna();
}

void JobWindow::cboTargetFormat_Click()
{
    // Each "set as default" link is enabled only while the choice differs from the stored default;
    // choosing the default again greys it.
    lblSetAsDefaultFormat->setEnabled(cboTargetFormat->currentText() != g_sTargetFormat);
}

void JobWindow::cboFileName_Click()
{
    lblSetAsDefaultFileName->setEnabled(cboFileName->currentText() != g_sFileNameFormat);
}

void JobWindow::txtToPath_Click()
{
    // For the destination the rule differs: any history entry after the first enables the link,
    // while entry 0 or an edited text (index -1) leaves it greyed.
    lblSetAsDefaultDestination->setEnabled(txtToPath->currentIndex() > 0);
}

bool JobWindow::storeDefaultFormat(QString* why)
{
    // On a refused store the link keeps its state and the reason goes to why, which the callers
    // either show or, with nullptr, do not ask for.
    if (!frmOptions().SetDefaultTargetFormat(cboTargetFormat->currentText(), why))
        return false;
    lblSetAsDefaultFormat->setEnabled(false);
    return true;
}

// The defaults the user stores with a click: a store that fails says why
// and leaves the link enabled, the default as it was.
void JobWindow::lblSetAsDefaultFormat_Click()
{
    QString why;
    if (!storeDefaultFormat(&why))
        MsgBox(SettingsSaveFailedText(why), MsgButtons::OK, MsgIcon::Critical, QString(), this);
}

void JobWindow::lblSetAsDefaultFileName_Click()
{
    QString why;
    if (frmOptions().SetDefaultFileName(cboFileName->currentText(), &why))
        lblSetAsDefaultFileName->setEnabled(false);
    else
        MsgBox(SettingsSaveFailedText(why), MsgButtons::OK, MsgIcon::Critical, QString(), this);
}

void JobWindow::lblSetAsDefaultDestination_Click()
{
    QString why;
    if (recordDestination(&why)) {
        lblSetAsDefaultDestination->setEnabled(false);
    } else {
        lblSetAsDefaultDestination->setEnabled(true); // the history's reload greyed it
        MsgBox(PathHistorySaveFailedText(why), MsgButtons::OK, MsgIcon::Information, QString(), this);
    }
}

void JobWindow::cmdEditTargetFormat_Click()
{
    // The format window is shown first, and its list index is copied afterwards, so a format
    // chosen there becomes this window's choice; an index outside this list's range is skipped and
    // the list keeps its selection.
    g_frmAudioProp().ShowFormat(cboTargetFormat->currentText());
    // ComboLink runs cboTargetFormat_Click when it sets the index, so the default link's state
    // follows the new choice.
    ComboLink formats(cboTargetFormat, [this] { cboTargetFormat_Click(); });
    const int i = frmOptions().cboTargetFormat->currentIndex();
    if (i >= 0 && i < cboTargetFormat->count())
        formats.setListIndex(i);
    // The shown format is stored as the default on the way. A refused store
    // is not told here (the format window tells about its own save); the link
    // stays as the list left it, so the default can still be stored with it.
    storeDefaultFormat(nullptr);
}

void JobWindow::cmdSelectPath_Click()
{
    const QString folder = selectDestinationFolder(txtToPath, this);
    // An empty folder leaves the path and the history as they were.
    if (folder.isEmpty())
        return;
    txtToPath->setEditText(folder);
    saveDestinationHistory();
}

void JobWindow::lblOpenDestinationDestinationFolder_Click()
{
    // The trailing slash is added first so the sub folder is appended after a separator.
    if (!txtToPath->currentText().endsWith(QLatin1Char('/')))
        txtToPath->setEditText(txtToPath->currentText() + QLatin1Char('/'));
    const QString path = txtToPath->currentText() + GetSubFolder();
    if (!QFileInfo(path).isDir()) {
        const QString question = QStringLiteral("The folder ") + path + QStringLiteral(" does not exist.")
                                 + QString(44, QLatin1Char(' ')) + kCrLf + kCrLf
                                 + QStringLiteral("Would you like to create it?");
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
            return;
        // A refused or failed creation returns without opening; only a folder that was actually
        // created records the destination in the history.
        if (CreateFolderPath(path) != 0) {
            MsgBox(QStringLiteral("The path: ") + path + QStringLiteral(" cannot be created."), MsgButtons::OK,
                   MsgIcon::None, QString(), this);
            return; // nothing to open
        }
        saveDestinationHistory();
    }
    ShellOpen(this, path);
}

void JobWindow::lblParameters_Click()
{
    g_frmProgParameters::ShowSection(2, this);
}

// ============================================================================
// Tags
// ============================================================================

void JobWindow::SetID3Tags(const JobItem& item)
{
    // Tags are set only when the window's spec asks for them and a run control exists. The item is
    // kept in m_tagItem because CreateID3TagsString reads that row and its track number for each
    // of the seven templates.
    if (!m_spec.tags || !m_run.control())
        return;
    m_tagItem = item;
    auto tag = [&](const char* key) { return CreateID3TagsString(cellText(item.row, QLatin1String(key))); };
    JobTags t;
    t.album = tag("COL_TAG_ALBUM");
    t.artist = tag("COL_TAG_ARTIST");
    t.comment = tag("COL_TAG_COMMENT");
    t.genre = tag("COL_TAG_GEN");
    t.title = tag("COL_TAG_TITLE");
    t.track = tag("COL_TAG_TRACK");
    t.year = tag("COL_TAG_YEAR");
    m_run.control()->setTags(t);
}

QString JobWindow::CreateID3TagsString(const QString& tagTemplate)
{
    TagTemplateInput in;
    in.trackNumber = m_tagItem.tagTrack;
    // Only the file name of the source goes into the template, not its folder.
    in.sourceName = GetFileName(cellText(m_tagItem.row, QStringLiteral("COL_FILE")));
    in.itemName = cellText(m_tagItem.row, QStringLiteral("Item Name"));
    in.range = cellText(m_tagItem.row, QStringLiteral("Range"));
    in.now = JobNow();
    in.locale = QLocale();
    in.productName = g_sProductName;
    in.version = g_sVersion;
    // This depends on SetID3Tags having stored the item first; m_spec.fullTagForm selects which
    // template form app::CreateID3TagsString applies.
    return app::CreateID3TagsString(tagTemplate, in, m_spec.fullTagForm);
}
} // namespace app
