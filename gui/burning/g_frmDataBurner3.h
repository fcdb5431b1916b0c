#pragma once
// The MP3/WMA CD Maker: one window behind "MP3 CD Maker" and "WMA CD Maker"
// (the launch writes the title and the preset format). A job of two stages:
// every job row is converted to the target format (or copied as it is) into
// the window's private temporary folder, and after "Burn CD?" the files the
// run wrote are burned as a data disc by one of two engines:
//   engine 1 ("IMAPI V1 - CDs only.", position 0): cAudioDataBurner1;
//   engine 2 ("IMAPI V2 - CDs / DVDs", any other position): cBurner1.
//
// A member of the job-window family that differs in these points only:
// - no destination, sub-folder, overwrite box or "Set as default" links; in
//   their place the engine and drive lists, the tray links, the disc name,
//   engine 2's file-system boxes and "Do not convert the source items";
// - the run writes into the temporary folder (runDestination), which the
//   Burn button empties first; the copy mode runs its own loop inside the
//   click; the end of the conversions asks "Burn CD?" instead of the
//   end-of-job events;
// - each row's output is recorded when the run wrote it, and exactly those
//   files are burned;
// - its end-of-job events (after the burn) can also erase the temporary
//   files and eject the disc, open the drive instead of a folder, and end
//   with "Done.".
#include "gui/jobs/JobWindow.h"

#include <QList>
#include <QPair>

#include "components/burner/cAudioDataBurner.h"
#include "components/burner/cBurner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace app {

class LinkLabel;

class g_frmDataBurner3 : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmDataBurner3(QWidget* owner = nullptr);
    ~g_frmDataBurner3() override;

    static JobWindowSpec dataBurnerSpec();

    // The web page that offers engine 2's libraries, opened when the user
    // accepts the advice (per-user "BurnerEngine"/"Engine2Page").
    static QString Engine2AdvicePage();

    // ---- Engine, drives, speeds ---------------------------------------------------
    void cmbEngine_Click();
    void cboDrv_Click();
    void FillDrivesV1();
    void FillDrivesV2();
    void FillSpeedsV1();
    // Engine 2 can be used; when not, the advice question (Yes opens the page).
    bool CheckIMAPI2();
    void CheckCDStatus() {}
    void lblRefreshCDInfo_Click();
    void lblOpenCDDoor_Click();
    void lblCloseCDDoor_Click();
    // Selects an engine position as the user's choice does (runs the handler).
    void setEnginePosition(int position);
    // Selects a drive entry as the user's choice does (runs the handler).
    void setDrivePosition(int position);

    // ---- Temporary folder ---------------------------------------------------------
    static QString GetTempFolder();
    void EraseTempFiles();
    void lblErasetempfilesnow_Click();
    void chkDoNotConvertSource_Click();
    void UpdateFormatControls();

    // ---- Run ------------------------------------------------------------------------
    void ConvertTracks() override;
    void cmdAbort_Click() override;
    void cAudioConverter1_Done() override;
    QString runDestination() const override;
    // The files the run wrote, by job row, in row order (what a burn takes).
    QList<QPair<int, QString>> writtenFiles() const { return m_written; }

    // ---- Burn -------------------------------------------------------------------------
    void BurnV1();
    void BurnV2();
    void EnableBurnControls(bool enable);
    void DoEndEvents() override;

    void cAudioDataBurner1_Progress(qint16 percent);
    void cAudioDataBurner1_BurnStarted();
    void cAudioDataBurner1_ClosingSession();
    void cAudioDataBurner1_Finished();
    void cAudioDataBurner1_Error(qint32 code, const QString& message);

    void cBurner1_BurnerInitializing();
    void cBurner1_AddingFile(const QString& path);
    void cBurner1_FileCount(qint32 files, qint32 dirs);
    void cBurner1_StartBurning();
    void cBurner1_Progress(qint32 percent);
    void cBurner1_BurnerFinalization();
    void cBurner1_BurnerDoneBurn();
    void cBurner1_BurnerCompleted();
    void cBurner1_BurnerCanceled();
    void cBurner1_BurnerEnd();
    void cBurner1_Error(const QString& code, const QString& message);

    bool l_bAbortRequested = false;

    cAudioDataBurner cAudioDataBurner1;
    cBurner cBurner1;

    // Settings page
    QLabel* lblEngine;
    QComboBox* cmbEngine;
    QLabel* lblDestinationCD;
    LinkLabel* lblRefreshCDInfo;
    LinkLabel* lblOpenCDDoor;
    LinkLabel* lblCloseCDDoor;
    QComboBox* cboDrv;
    QLabel* lblCDStatus;
    QLabel* lblFileSys;
    QCheckBox* chkJOLIET;
    QCheckBox* chkISO;
    QCheckBox* chkUDF;
    QLabel* lblSpeeds;
    QComboBox* cboSpeed;
    QLabel* lblCDName;
    QLineEdit* txtCDName;
    QLabel* lblPublisherID;
    QLineEdit* PublisherID;
    QCheckBox* chkDoNotConvertSource;
    QLabel* lblCDFormat;
    // Events page
    QCheckBox* chkEraseTempfiles;
    LinkLabel* lblErasetempfilesnow;
    QCheckBox* chkOpenCDdrive;

protected:
    void loadExtras() override;
    void Form_Unload(int& cancel) override;
    bool runCanStart() override;
    bool prepareOutputFolder() override;
    QString preparingLogLine() override;
    void DoneEnding() override;
    QString endFolder() override;

private:
    void cmdEditTargetFormatData_Click();
    void CopyLoop();
    QString driveLetter() const;
    // The drive as the messages name it: the entry's first two characters.
    QString driveName() const;
    void recordWritten(int row, const QString& path);
    void refuseNothingToBurn();
    void burnAborted();

    QList<QPair<int, QString>> m_written;
    bool m_burningV1 = false;
};

} // namespace app
