#pragma once
// The item-properties window "Item Properties": one row of the main window's
// items grid, its name, the range the tools process and the seven ID3 tag
// texts, with the file's facts, stepping to the previous and next row, and
// OK / Apply / Exit. It works on the grid's selected row and writes straight
// into the grid, then has the main window rewrite the list file.
//
//   auto* w = new g_frmItem(&app::frmMain());   // the double-click's editor
//   w->Load();                                   // fills from the selected row
//   w->ShowModal();                              // returns when it closes
//   delete w;
//
// ShowItemProperties() (gui/mainwindow/PropertiesLaunch.h) does exactly that.
#include <QDateTime>

#include "components/platform/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace app {

class cAudioConverter;
class cDateTimePick;
class cGrid;
class cTabControl;
class LinkLabel;

class g_frmItem : public Form {
    Q_OBJECT
public:
    explicit g_frmItem(QWidget* owner = nullptr);
    ~g_frmItem() override;

    // The rows shown (1-based rows of frmMain.cGrid1; always the same row).
    int lItem = 0;
    int l_lGridRowNum = 0;

    void GetFileInfo();
    void GetRangeOptions();
    void EnableRangeFields();
    void SetIDvTags();
    void GoToItem(int& row);
    void HideTabPages();
    void cTabControl1_TabClick(int tab);
    // 0 saved, -1 name refused, 1 range refused (a refusal writes nothing),
    // 2 the list file could not be written (the grid shows the file again).
    int SaveItemProperties();

    void cmdOK_Click();
    void cmdApply_Click();
    void cmdExit_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdGoTSoStart_Click();
    void cmdGoToEnd_Click();
    void dtStartAfter_Change(const QDateTime& value, int unused);
    void dtUntil_Change(const QDateTime& value, int unused);
    void lblFileName_Click();
    void lblPath_Click();
    void lblDefaultID3Tags_Click();
    void lblID3TagParameters_Click();

    // --- controls ---------------------------------------------------------
    QWidget* picTitle;
    QLabel* lblTitle;
    cTabControl* cTabControl1;
    QWidget* TabInfo;
    QWidget* TabRange;
    QWidget* TabTags;
    QPushButton* cmdOK;
    QPushButton* cmdApply;
    QPushButton* cmdExit;
    QPushButton* cmdBack;
    QPushButton* cmdNext;

    // Information page.
    QLineEdit* txtItemName;
    LinkLabel* lblFileName;
    LinkLabel* lblPath;
    QLabel* lblTotalTime;
    QLabel* lblTotalSize;
    QLabel* lblCreated;
    QLabel* lblFormat;
    QLabel* lblSamples;
    QLabel* lblBitrate;
    QLabel* lblChannels;
    cAudioConverter* cAudioConverter1;

    // Range page.
    QRadioButton* ptnAllFile;
    QRadioButton* ptnConvertByTime;
    QLabel* Label20;
    cDateTimePick* dtStartAfter;
    QPushButton* cmdGoTSoStart;
    QLabel* Label21;
    cDateTimePick* dtUntil;
    QPushButton* cmdGoToEnd;

    // Tags page.
    QLineEdit* txtTagArtist;
    QLineEdit* txtTagSong;
    QLineEdit* txtTagAlbum;
    QLineEdit* txtTagGenre;
    QLineEdit* txtTagTrack;
    QLineEdit* txtTagYear;
    QPlainTextEdit* txtTagComment;
    LinkLabel* lblDefaultID3Tags;
    LinkLabel* lblID3TagParameters;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInfoPage();
    void buildRangePage();
    void buildTagsPage();
    void setNavigation();
    void clampToLength(cDateTimePick* picker, const QDateTime& value);
    // The main window's items grid (null when there is none).
    cGrid* grid() const;
    QString cell(int row, const char* key) const;
    void setCell(int row, const char* key, const QString& text);
};

} // namespace app
