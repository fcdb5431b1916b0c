// The Options window: load, reading and storing the options, page
// selection, enabling rules and the handlers of its controls.
#include "gui/settings/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/OleColor.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/WindowHelpers.h"
#include "base/common/AppIdentity.h"
#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/PathHistory.h"
#include "base/settings/AppNotice.h"
#include "base/settings/IMainWindowLink.h"
#include "base/settings/StoredValues.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmAudioProp.h"
#include "gui/settings/g_frmProgParameters.h"

namespace app {
namespace {

// Name of the dynamic property on txtPlayAtEnd that keeps the sound's full path; the visible text
// holds only the file name.
const char* const kTagProperty = "Tag";

} // namespace

void frmOptions::Form_Load()
{
    // The window and its pages take the skin's colour and picture; the check
    // boxes take its colour only.
    ApplySkin({froGeneral, froEvents, froView, froTags, froAdvanced});
    // Collects every check box in the window, including hidden ones, for the skin's back colour.
    QList<QWidget*> boxes;
    for (QCheckBox* b : findChildren<QCheckBox*>())
        boxes << b;
    ApplySkinBackColor(boxes);
    // The FreeDB box shows only when g_lAppIncCDRipper is exactly 1; for any other value it stays
    // hidden.
    if (g_lAppIncCDRipper == 1)
        chkAutoFreeDB->setVisible(true);
    SetFormIcon(this, QStringLiteral("gears"), true);

    // Controls still hold constructor defaults. pull copies them into m_state,
    // PrepareProgramOptionsControls works on m_state, and push writes the result back. The tree
    // must exist before GetOptions and the node click that follow.
    pull();
    PrepareProgramOptionsControls(m_state);
    push();
    BuildOptionsTree();
    GetOptions();
    // The window opens on node 1 of the tree. The three enabling calls after it repeat what push
    // already ran.
    cTreeView1_NodeClick(cTreeView1->Nodes().Item(1));
    EnablePlaySoundFields();
    EnableAppNoticeFields();
    EnableDefaultTagFields();
}

// Same round trip as at load, but GetProgramOptions fills m_state from the store. cmdCancel_Click
// relies on this to drop unsaved edits. The title strip is repainted because picColor may have
// changed.
void frmOptions::GetOptions()
{
    pull();
    GetProgramOptions(m_state);
    push();
    paintTitleStrip();
}

// Works on a copy, so m_state is untouched; fields that pullInto does not set keep m_state's
// values.
ProgramOptionsControls frmOptions::controlsState() const
{
    ProgramOptionsControls c = m_state;
    pullInto(c);
    return c;
}

// Copies every control into c, in the same order push uses; the hidden controls are included.
void frmOptions::pullInto(ProgramOptionsControls& c) const
{
    pullList(cboDevices, c.cboDevices);
    pullList(cboTargetFormat, c.cboTargetFormat);
    pullList(txtToPath, c.txtToPath);
    pullList(cboFileName, c.cboFileName);
    c.chkSelectTheLastItem = pullBox(chkSelectTheLastItem);
    c.chkAutoFreeDB = pullBox(chkAutoFreeDB);
    c.chkSaveLogWhenExit = pullBox(chkSaveLogWhenExit);
    c.chkDisplayMSGWhenExit = pullBox(chkDisplayMSGWhenExit);
    c.chkDisplayMSGWhenErase = pullBox(chkDisplayMSGWhenErase);
    c.chkGoToNextItem = pullBox(chkGoToNextItem);
    c.chkDisplayPlayer = pullBox(chkDisplayPlayer);
    c.chkClearOnExit = pullBox(chkClearOnExit);
    c.chkDisplayAudioGraph = pullBox(chkDisplayAudioGraph);
    c.chkMenuXPStyle = pullBox(chkMenuXPStyle);
    c.chkDisplayGridHotTrack = pullBox(chkDisplayGridHotTrack);
    c.chkDisplayTitle = pullBox(chkDisplayTitle);
    c.chkDisplayGridLine = pullBox(chkDisplayGridLine);
    c.picColor = picColor->BackColor();
    c.picTextColor = picTextColor->BackColor();
    c.chkDisplayLiveUpdateWindow = pullBox(chkDisplayLiveUpdateWindow);
    c.chkAutoUpdate = pullBox(chkAutoUpdate);
    c.chkRunWhenWinStarts = pullBox(chkRunWhenWinStarts);
    c.chkOpenDestFolder = pullBox(chkOpenDestFolder);
    c.chkTurnOffComputer = pullBox(chkTurnOffComputer);
    c.chkPlaySound = pullBox(chkPlaySound);
    // The sound box is kept as three parts: Tag (full path), shown text (file name) and tooltip
    // (full path).
    c.txtPlayAtEndTag = txtPlayAtEnd->property(kTagProperty).toString();
    c.txtPlayAtEndText = txtPlayAtEnd->toPlainText();
    c.txtPlayAtEndToolTip = txtPlayAtEnd->toolTip();
    c.chkNoticeApp = pullBox(chkNoticeApp);
    c.txtAppNotice = txtAppNotice->toPlainText();
    c.chkCopyID3FromSource = pullBox(chkCopyID3FromSource);
    c.txtTagArtist = txtTagArtist->text();
    c.txtTagSong = txtTagSong->text();
    c.txtTagAlbum = txtTagAlbum->text();
    c.txtTagTrack = txtTagTrack->text();
    c.txtTagGenre = txtTagGenre->text();
    c.txtTagYear = txtTagYear->text();
    c.txtTagComment = txtTagComment->toPlainText();
}

void frmOptions::push()
{
    const ProgramOptionsControls& c = m_state;
    pushList(cboDevices, c.cboDevices);
    pushList(cboTargetFormat, c.cboTargetFormat);
    pushList(txtToPath, c.txtToPath);
    pushList(cboFileName, c.cboFileName);
    pushBox(chkSelectTheLastItem, c.chkSelectTheLastItem);
    pushBox(chkAutoFreeDB, c.chkAutoFreeDB);
    pushBox(chkSaveLogWhenExit, c.chkSaveLogWhenExit);
    pushBox(chkDisplayMSGWhenExit, c.chkDisplayMSGWhenExit);
    pushBox(chkDisplayMSGWhenErase, c.chkDisplayMSGWhenErase);
    pushBox(chkGoToNextItem, c.chkGoToNextItem);
    pushBox(chkDisplayPlayer, c.chkDisplayPlayer);
    pushBox(chkClearOnExit, c.chkClearOnExit);
    pushBox(chkDisplayAudioGraph, c.chkDisplayAudioGraph);
    pushBox(chkMenuXPStyle, c.chkMenuXPStyle);
    pushBox(chkDisplayGridHotTrack, c.chkDisplayGridHotTrack);
    pushBox(chkDisplayTitle, c.chkDisplayTitle);
    pushBox(chkDisplayGridLine, c.chkDisplayGridLine);
    picColor->setBackColor(c.picColor);
    picTextColor->setBackColor(c.picTextColor);
    pushBox(chkDisplayLiveUpdateWindow, c.chkDisplayLiveUpdateWindow);
    pushBox(chkAutoUpdate, c.chkAutoUpdate);
    pushBox(chkRunWhenWinStarts, c.chkRunWhenWinStarts);
    pushBox(chkOpenDestFolder, c.chkOpenDestFolder);
    pushBox(chkTurnOffComputer, c.chkTurnOffComputer);
    pushBox(chkPlaySound, c.chkPlaySound);
    txtPlayAtEnd->setProperty(kTagProperty, c.txtPlayAtEndTag);
    // setPlainText resets the cursor and clears undo history, so the text is replaced only when it
    // really differs.
    if (txtPlayAtEnd->toPlainText() != c.txtPlayAtEndText)
        txtPlayAtEnd->setPlainText(c.txtPlayAtEndText);
    txtPlayAtEnd->setToolTip(c.txtPlayAtEndToolTip);
    pushBox(chkNoticeApp, c.chkNoticeApp);
    if (txtAppNotice->toPlainText() != c.txtAppNotice)
        txtAppNotice->setPlainText(c.txtAppNotice);
    pushBox(chkCopyID3FromSource, c.chkCopyID3FromSource);
    txtTagArtist->setText(c.txtTagArtist);
    txtTagSong->setText(c.txtTagSong);
    txtTagAlbum->setText(c.txtTagAlbum);
    txtTagTrack->setText(c.txtTagTrack);
    txtTagGenre->setText(c.txtTagGenre);
    txtTagYear->setText(c.txtTagYear);
    if (txtTagComment->toPlainText() != c.txtTagComment)
        txtTagComment->setPlainText(c.txtTagComment);
    // Setting a box by code counts as its click.
    EnablePlaySoundFields();
    EnableAppNoticeFields();
    EnableDefaultTagFields();
}

// The strip uses picColor's current colour but the program-wide g_lAppTextColor, not
// picTextColor's swatch.
void frmOptions::paintTitleStrip()
{
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(picColor->BackColor()), uint32_t(g_lAppTextColor));
}

void frmOptions::HideOptionPages()
{
    for (QWidget* page : {froGeneral, froEvents, froView, froTags, froAdvanced})
        page->hide();
}

void frmOptions::cTreeView1_NodeClick(cTreeNode node)
{
    // Re-entry guard: selecting the node below can bring the tree back here, for example through
    // SelectionChange.
    if (m_inNodeClick)
        return;
    m_inNodeClick = true;
    // All pages are hidden first. An unknown key then shows no page, yet the node is still
    // selected and its text becomes the title.
    HideOptionPages();
    const QString key = node.Key();
    if (key == QLatin1String("General"))
        froGeneral->show();
    else if (key == QLatin1String("Events"))
        froEvents->show();
    else if (key == QLatin1String("View"))
        froView->show();
    else if (key == QLatin1String("ID3 Tags"))
        froTags->show();
    else if (key == QLatin1String("Advanced"))
        froAdvanced->show();
    node.setSelected(true);
    lblTitle->setText(node.Text());
    m_inNodeClick = false;
}

void frmOptions::ShowPage(const QString& key)
{
    // Load comes first so that the tree and options exist before a node is looked up.
    Load();
    cTreeNode node = cTreeView1->Nodes().Item(key);
    node.setSelected(true);
    cTreeView1_NodeClick(node);
    // Centres only a window with no owner that is not yet shown.
    if (!Owner() && !isVisible())
        CentreOnOwner(); // no owner yet: the centre of the screen
    ShowModal();
}

bool frmOptions::SetDefaultTargetFormat(const QString& formatText, QString* error)
{
    Load();
    // The store write comes first. On failure it returns at once, so the list and g_sTargetFormat
    // stay as they were.
    if (!StoreOneText(QStringLiteral("General"), QStringLiteral("cboTargetFormat"), formatText, error))
        return false;
    // Exact, case-sensitive match: "MP3" does not select "mp3". With no match the list keeps its
    // selection, yet the variable still takes the new text.
    const int i = cboTargetFormat->findText(formatText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        cboTargetFormat->setCurrentIndex(i);
    g_sTargetFormat = formatText;
    return true;
}

bool frmOptions::SetDefaultFileName(const QString& pattern, QString* error)
{
    Load();
    // Same order as SetDefaultTargetFormat: store, then list, then g_sFileNameFormat.
    if (!StoreOneText(QStringLiteral("General"), QStringLiteral("cboFileName"), pattern, error))
        return false;
    const int i = cboFileName->findText(pattern, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        cboFileName->setCurrentIndex(i);
    g_sFileNameFormat = pattern;
    return true;
}

void frmOptions::EnablePlaySoundFields()
{
    // Only a value of 1 from pullBox counts as checked; any other value disables the fields.
    const bool on = pullBox(chkPlaySound) == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{txtPlayAtEnd, cmdAddSound, cmdTestSound})
        w->setEnabled(on);
}

void frmOptions::EnableAppNoticeFields()
{
    const bool on = pullBox(chkNoticeApp) == 1;
    txtAppNotice->setEnabled(on);
    cmdTestApp->setEnabled(on);
}

void frmOptions::EnableDefaultTagFields()
{
    // Inverted rule: when tags are copied from the source file, the default tag labels and edits
    // are disabled.
    const bool copy = pullBox(chkCopyID3FromSource) == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblTagArtist, lblTagSong, lblTagAlbum, lblTagGenre, lblTagTrack,
                                                      lblTagYear, lblTagComment, txtTagArtist, txtTagSong, txtTagAlbum,
                                                      txtTagGenre, txtTagTrack, txtTagYear, txtTagComment})
        w->setEnabled(!copy);
}

void frmOptions::cmdOK_Click()
{
    // m_state is pushed back even when saving fails, so the controls show what StoreProgramOptions
    // left. The window then unloads, which normally only hides it.
    pull();
    QString why;
    const bool saved = StoreProgramOptions(m_state, &why);
    push();
    if (!saved)
        MsgBox(why, MsgButtons::OK, MsgIcon::Critical, QString(), this);
    paintTitleStrip();
    Unload();
}

void frmOptions::cmdCancel_Click()
{
    // Rereads the store so that edits not saved by OK are discarded before the window hides.
    GetOptions();
    Unload();
}

void frmOptions::Form_Unload(int& cancel)
{
    // A running test sound always stops. Unload goes ahead only while the program exits; otherwise
    // it is cancelled and the window hides, so the one instance keeps its state.
    m_sound.stop();
    if (!g_bAppExiting) {
        cancel = 1;
        Hide();
    }
}

void frmOptions::Form_Resize()
{
    // Keeps keyboard focus on OK whenever the window is resized or shown again.
    cmdOK->setFocus();
}

void frmOptions::keyPressEvent(QKeyEvent* event)
{
    // Enter that no control took presses the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK->click();
        return;
    }
    Form::keyPressEvent(event);
}

void frmOptions::picColor_Click()
{
    // A Color of -1 leaves everything unchanged. Otherwise the swatch and title strip change, the
    // colour is stored at once without waiting for OK, and the main window is told. A failed store
    // is reported, but the colour still applies.
    const SelectedColor chosen = ShowColor(this, false);
    if (chosen.Color == -1)
        return;
    picColor->setBackColor(chosen.Color);
    SetBackColor(picTitle, OleToColor(uint32_t(chosen.Color)));
    reportUnsaved(StoreDisplayColor(QStringLiteral("picColor"), chosen.Color, &m_saveError));
    if (IMainWindowLink* main = mainWindowLink())
        main->setAppColor(chosen.Color);
}

void frmOptions::picTextColor_Click()
{
    const SelectedColor chosen = ShowColor(this, false);
    if (chosen.Color == -1)
        return;
    // Stores before updating the swatch; on failure the message appears, yet the swatch, title
    // text and main window still change.
    reportUnsaved(StoreDisplayColor(QStringLiteral("picTextColor"), chosen.Color, &m_saveError));
    picTextColor->setBackColor(chosen.Color);
    SetForeColor(lblTitle, OleToColor(uint32_t(chosen.Color)));
    if (IMainWindowLink* main = mainWindowLink())
        main->setAppTextColor(chosen.Color);
}

void frmOptions::setSoundBox(const QString& path)
{
    // The full path goes in Tag and the tooltip; the box shows GetFileName of the path.
    txtPlayAtEnd->setProperty(kTagProperty, path);
    txtPlayAtEnd->setPlainText(GetFileName(path));
    txtPlayAtEnd->setToolTip(path);
}

void frmOptions::cmdAddSound_Click()
{
    FileDialogRecord.Title = QStringLiteral("Select files");
    const QChar nul(0);
    // The filter is description/pattern pairs separated by NUL characters, ending with a NUL:
    // three pairs, "media files", "mp3" and "wav".
    FileDialogRecord.Filter = QStringLiteral("media files (*.wav; *.mp3)") + nul + QStringLiteral("*.wav; *.mp3") + nul
                              + QStringLiteral("mp3 (*.mp3)") + nul + QStringLiteral("*.mp3") + nul
                              + QStringLiteral("wav (*.wav)") + nul + QStringLiteral("*.wav") + nul;
    const SelectedFiles chosen = ShowOpen(this, true);
    // Cancelling, or no first file, keeps the current sound.
    if (chosen.Cancelled || chosen.file(1).isEmpty())
        return;
    // Adds a '/' only when missing: "C:/Sounds" with "a.wav" gives "C:/Sounds/a.wav", and "C:/"
    // stays "C:/".
    QString folder = chosen.Folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    setSoundBox(folder + chosen.file(1));
}

void frmOptions::reportUnsaved(bool saved)
{
    if (!saved)
        MsgBox(SettingsSaveFailedText(m_saveError), MsgButtons::OK, MsgIcon::Critical, QString(), this);
}

void frmOptions::cmdTestSound_Click()
{
    // Plays the path in Tag, not the shown file name; a failed play names that path.
    const QString path = txtPlayAtEnd->property(kTagProperty).toString();
    if (!m_sound.play(path))
        MsgBox(QStringLiteral("The sound cannot be played: ") + path, MsgButtons::OK, MsgIcon::Exclamation, QString(),
               this);
}

void frmOptions::cmdTestApp_Click()
{
    // The command line as typed: placeholders stay as they are. A program
    // that does not start is not reported.
    StartCommandLine(PrepareCommandLine(txtAppNotice->toPlainText()));
}

void frmOptions::showHistory()
{
    QString why;
    // The callback writes the kept text into m_state. The list is pushed to the combo even when
    // the history is not saved, and the failure is then shown.
    const bool saved =
        RecordPathHistory(m_state.txtToPath, [this](const QString& kept) { m_state.txtToPath.setText(kept); }, &why);
    pushList(txtToPath, m_state.txtToPath);
    if (!saved)
        MsgBox(PathHistorySaveFailedText(why), MsgButtons::OK, MsgIcon::Information, QString(), this);
}

void frmOptions::cmdSelectPath_Click()
{
    // An empty result means no folder was chosen.
    const QString folder = selectDestinationFolder(txtToPath, this);
    if (folder.isEmpty())
        return;
    // Pulls the combo first, so typed text and list are current before the chosen folder replaces
    // the text.
    pullList(txtToPath, m_state.txtToPath);
    m_state.txtToPath.setText(folder);
    showHistory();
}

void frmOptions::lblOpenDestinationDestinationFolder_Click()
{
    QString path = txtToPath->currentText();
    // Adds a trailing '/' and writes it back to the combo: "D:/Rips" becomes "D:/Rips/".
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
        txtToPath->setEditText(path);
    }
    if (!IsFolder(path)) {
        const QString question = QStringLiteral("The folder ") + path + QStringLiteral(" does not exist.")
                                 + QString(44, QLatin1Char(' ')) + QStringLiteral("\r\n\r\nWould you like to create it?");
        // Answering No returns without opening anything.
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
            return;
        // CreateFolderPath gives 0 on success; only then is the path recorded in the history.
        if (CreateFolderPath(path) != 0) {
            MsgBox(QStringLiteral("The path: ") + path + QStringLiteral(" cannot be created."), MsgButtons::OK,
                   MsgIcon::None, QString(), this);
        } else {
            pullList(txtToPath, m_state.txtToPath);
            showHistory();
        }
    }
    ShellOpen(this, path);
}

// Each Parameters link opens its own section of g_frmProgParameters: 0 for the notice command, 1
// for ID3 tags, 2 for the file name format.
void frmOptions::lblNoticParameters_Click() { g_frmProgParameters::ShowSection(0, this); }

void frmOptions::lblID3TagParameters_Click() { g_frmProgParameters::ShowSection(1, this); }

void frmOptions::lblParameters_Click() { g_frmProgParameters::ShowSection(2, this); }

void frmOptions::cmdEditTargetFormat_Click()
{
    // Opens the audio properties window on the format currently shown in the list.
    g_frmAudioProp().ShowFormat(cboTargetFormat->currentText());
}

void frmOptions::lblMoreAdvancedOptions_Click()
{
    // Goes through the same page switch as a tree click, so the Advanced node is selected too.
    cTreeView1_NodeClick(cTreeView1->Nodes().Item(QStringLiteral("Advanced")));
}

} // namespace app
