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
//   Burn button empties first; the copy mode copies the rows on a worker
//   thread (base/burning/DataCdCopy.h); the end of the conversions or
//   copies asks "Burn CD?" instead of the end-of-job events;
// - each row's output is recorded when the run wrote it, and exactly those
//   files are burned;
// - its end-of-job events (after the burn) can also erase the temporary
//   files and eject the disc, and open the drive instead of a folder; the
//   end says "Done." or, when rows failed, how many.
#include "gui/jobs/JobWindow.h"

#include <QList>
#include <QPair>

#include "components/burner/cAudioDataBurner.h"
#include "components/burner/cBurner.h"
#include "base/burning/DataCdCopy.h"
#include "gui/burning/DataDiscBurn.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace app {

class LinkLabel;
class WriterPanel;

class g_frmDataBurner3 : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmDataBurner3(QWidget* owner = nullptr);
    ~g_frmDataBurner3() override;

    static JobWindowSpec dataBurnerSpec();

    // ---- Engine, drives, speeds ---------------------------------------------------
    // The engine choice: its writers (engine 2 only where it can be used,
    // else back to engine 1) and whether the file-system boxes show.
    void cmbEngine_Click();
    // Engine 1's writers into cboDrv; choosing the first runs cboDrv_Click.
    void FillDrivesV1();
    // Engine 2's writers into cboDrv, the first chosen.
    void FillDrivesV2();
    // The chosen writer's speeds from engine 1, "Max." chosen.
    void FillSpeedsV1();
    // The choice of a drive: with engine 1 chosen its speeds, then the status.
    void cboDrv_Click();
    // Engine 2 can be used; when not, the advice question (Yes opens the page).
    bool CheckIMAPI2();
    // The status line stays "Ready." (the engines read the disc when they burn).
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
    QList<QPair<int, QString>> writtenFiles() const { return m_written.list(); }

    // ---- Burn -------------------------------------------------------------------------
    // The burn of the files the run wrote, after OK to "Burn CD?": BurnV1
    // by engine 1, BurnV2 by engine 2 (only where it can be used).
    void BurnV1();
    void BurnV2();
    void EnableBurnControls(bool enable);
    void DoEndEvents() override;

    bool l_bAbortRequested = false;

    cAudioDataBurner cAudioDataBurner1;
    cBurner cBurner1;

    // Settings page; the controls from lblDestinationCD to cboSpeed are the
    // writer panel's.
    QLabel* lblEngine;
    QComboBox* cmbEngine;
    WriterPanel* writerPanel;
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
    void startCopies();
    void copiesEnded();
    void startBurn(bool engine1);
    void refuseNothingToBurn();
    void burnAborted();
    void burnEnded(bool ok);

    DataDiscBurn m_burn{cAudioDataBurner1, cBurner1};
    CopyStage m_copies;
    WrittenFiles m_written;
};

} // namespace app
