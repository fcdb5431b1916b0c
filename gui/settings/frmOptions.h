#pragma once
// The Options window: a tree of five pages (General, Events, View, Default
// ID3 Tags, Advanced) beside the selected page. It is loaded hidden at
// start-up, where its load reads the program options (ProgramOptions.h), and
// lives for the whole run; closing it only hides it until the program exits.
//
// Other windows open it on a page:
//   app::frmOptions().ShowPage(QStringLiteral("Events"));   // modal
// read its default target format (cboTargetFormat) and change the defaults
// through SetDefaultTargetFormat / SetDefaultFileName.
#include "components/platform/Form.h"
#include "components/sound/SoundPlayer.h"
#include "components/winctl/cImageList.h"  // cTreeView.h needs it complete
#include "components/winctl/cTreeView.h"
#include "base/settings/ProgramOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class cImageList;
class ColorSwatch;
class LinkLabel;

class frmOptions : public Form {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* owner = nullptr);
    ~frmOptions() override;

    // Reads every option from the store into its control and from the
    // control into its program-wide variable.
    void GetOptions();

    // Shows the page of the node and makes the node the selected one.
    void cTreeView1_NodeClick(app::cTreeNode node);

    // Opening on a page: load if needed, select the page's node (key
    // "General", "Events", "View", "ID3 Tags" or "Advanced"), show the page
    // and show the window modally; returns when the user closes it.
    void ShowPage(const QString& key);

    // The "Set as default" links of the tool windows: the text becomes the
    // stored default, the list's text and the variable (g_sTargetFormat,
    // g_sFileNameFormat). A text the list does not offer leaves the list.
    // When the store cannot be written nothing changes: false, with the
    // reason in error (when given).
    bool SetDefaultTargetFormat(const QString& formatText, QString* error = nullptr);
    bool SetDefaultFileName(const QString& pattern, QString* error = nullptr);

    // The controls' state as the settings rules see it.
    ProgramOptionsControls controlsState() const;

    // The player of the Events page's sound test.
    SoundPlayer& soundPlayer() { return m_sound; }

    // Handlers, public so that other windows and tests can run them.
    void cmdOK_Click();
    void cmdCancel_Click();
    void picColor_Click();
    void picTextColor_Click();
    void cmdAddSound_Click();
    void cmdTestSound_Click();
    void cmdTestApp_Click();
    void cmdSelectPath_Click();
    void lblOpenDestinationDestinationFolder_Click();
    void lblNoticParameters_Click();
    void lblID3TagParameters_Click();
    void lblParameters_Click();
    void cmdEditTargetFormat_Click();
    void lblMoreAdvancedOptions_Click();
    void EnablePlaySoundFields();
    void EnableAppNoticeFields();
    void EnableDefaultTagFields();

    // Title strip
    QWidget* picTitle;
    QLabel* lblTitle;
    // Page tree and pages
    cTreeView* cTreeView1;
    cImageList* imgMenu;
    QWidget* froGeneral;
    QWidget* froEvents;
    QWidget* froView;
    QWidget* froTags;
    QWidget* froAdvanced;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    // General
    QComboBox* cboFileName;
    LinkLabel* lblParameters;
    QComboBox* cboTargetFormat;
    QPushButton* cmdEditTargetFormat;
    QCheckBox* chkGoToNextItem;
    QCheckBox* chkClearOnExit;
    QCheckBox* chkSelectTheLastItem;
    QCheckBox* chkAutoFreeDB;
    LinkLabel* lblMoreAdvancedOptions;
    // Events
    QCheckBox* chkPlaySound;
    QPlainTextEdit* txtPlayAtEnd;   // shows the file name; the full path is its "Tag" property
    QPushButton* cmdAddSound;
    QPushButton* cmdTestSound;
    QCheckBox* chkNoticeApp;
    QPlainTextEdit* txtAppNotice;
    LinkLabel* lblNoticParameters;
    QPushButton* cmdTestApp;
    QCheckBox* chkOpenDestFolder;
    QCheckBox* chkTurnOffComputer;
    // View
    QCheckBox* chkDisplayTitle;
    QCheckBox* chkDisplayPlayer;
    QCheckBox* chkDisplayAudioGraph;
    QCheckBox* chkDisplayGridHotTrack;
    QCheckBox* chkDisplayGridLine;
    QCheckBox* chkMenuXPStyle;
    ColorSwatch* picColor;
    ColorSwatch* picTextColor;
    // ID3 Tags
    QCheckBox* chkCopyID3FromSource;
    LinkLabel* lblID3TagParameters;
    QLabel* lblTagArtist;
    QLabel* lblTagSong;
    QLabel* lblTagAlbum;
    QLabel* lblTagGenre;
    QLabel* lblTagTrack;
    QLabel* lblTagYear;
    QLabel* lblTagComment;
    QLineEdit* txtTagArtist;
    QLineEdit* txtTagSong;
    QLineEdit* txtTagAlbum;
    QLineEdit* txtTagGenre;
    QLineEdit* txtTagTrack;
    QLineEdit* txtTagYear;
    QPlainTextEdit* txtTagComment;
    // Advanced
    LinkLabel* lblOpenDestinationDestinationFolder;
    QComboBox* txtToPath;
    QPushButton* cmdSelectPath;
    QCheckBox* chkDisplayMSGWhenErase;
    QCheckBox* chkDisplayMSGWhenExit;
    QCheckBox* chkSaveLogWhenExit;
    QCheckBox* chkRunWhenWinStarts;
    // Never shown
    QComboBox* cboDevices;
    QCheckBox* chkAutoUpdate;
    QCheckBox* chkDisplayLiveUpdateWindow;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void buildGeneralPage();
    void buildEventsPage();
    void buildViewPage();
    void buildTagsPage();
    void buildAdvancedPage();
    void connectHandlers();
    void BuildOptionsTree();
    void HideOptionPages();
    void pullInto(ProgramOptionsControls& c) const;
    void pull() { pullInto(m_state); }
    void push();
    void paintTitleStrip();
    void setSoundBox(const QString& path);
    void showHistory();
    // Reports a failed store write (reason in m_saveError).
    void reportUnsaved(bool saved);

    ProgramOptionsControls m_state;
    SoundPlayer m_sound;
    QString m_saveError;
    bool m_inNodeClick = false;
};

// The one Options window of the run (created on first use, not loaded).
class frmOptions& frmOptions();

} // namespace app
