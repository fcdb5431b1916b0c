#pragma once
// The Audio CD Maker: burns the job rows as the tracks of an audio CD through
// its own cAudioBurner. A member of the job-window family that differs in
// these points only:
// - no destination, file-name pattern, overwrite box or time left; in their
//   place the writer and speed lists, the disc information, the tray buttons,
//   the drive link and the 80-minute fill bar;
// - a fifth end-of-job box, "Open the CD drive", kept per user;
// - no row loop: Burn hands every row to the writer as a track (a ranged row
//   as its range) and starts one burn, which ends with the writer's Finished
//   or Error event;
// - its end-of-job events open the writer's drive (where the system mounted
//   the disc) instead of a destination folder, open the tray, and show the
//   turn-off countdown after every finished disc;
// - Exit stays enabled while a burn runs; the close is refused.
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/JobWindow.h"

#include "components/burner/cAudioBurner.h"
#include "components/platform/Timer.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace app {

class WriterPanel;
class cProgressBar;

class g_frmCDBurner : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmCDBurner(QWidget* owner = nullptr);

    static JobWindowSpec burnerSpec();

    // ---- Run ---------------------------------------------------------------------
    void ConvertTracks() override;
    void BurnDisk();
    void cmdAbort_Click() override;

    void cAudioBurner1_TrackProgress(qint16 trackPercent, qint16 trackNumber);
    void cAudioBurner1_Progress(qint16 percent, qint16 unused);
    void cAudioBurner1_ClosingSession();
    void cAudioBurner1_ClosingTrack(qint32 track);
    void cAudioBurner1_CachingTrack();
    void cAudioBurner1_WritingTrack();
    void cAudioBurner1_Finished();
    void cAudioBurner1_Error(qint32 code, const QString& message);

    // ---- Writer, speeds, disc ------------------------------------------------------
    // The writers into cboDrv; choosing the first runs cboDrv_Click.
    void FillDrives();
    // The chosen writer's speeds into cboSpeed, "Max." chosen.
    void FillSpeeds();
    // The choice of a writer: its speeds, then its disc's size, capacity and state.
    void cboDrv_Click();
    void cmdOpenCD_Click();
    void cmdClose_Click();
    void lblOpenDestinationDestinationFolder_Click() override;
    // The folder the selected writer's disc can be browsed in (empty: none).
    QString DriveRoot();

    int32_t m_lLastTrack = 0;

    cAudioBurner cAudioBurner1;
    // The writer list, speeds, trays and disc information; the controls
    // below up to lblState are the panel's.
    WriterPanel* writerPanel;
    QLabel* lblDrives;
    QComboBox* cboDrv;
    QLabel* lblSpeeds;
    QComboBox* cboSpeed;
    QPushButton* cmdOpenCD;
    QPushButton* cmdClose;
    QLabel* lblDiskSizeCaption;
    QLabel* lblDiskCapacityCaption;
    QLabel* lblDiskStateCaption;
    QLabel* lblDiskSize;
    QLabel* lblDiskCapacity;
    QLabel* lblState;
    QLabel* lblDataSize;
    cProgressBar* prgSize;
    QLabel* lblMin0;
    QLabel* lblMin80;
    QCheckBox* chkOpenCDdrive;

protected:
    void loadExtras() override;
    QString endFolder() override;
    void Form_Unload(int& cancel) override;

private:
    void finishAbort();

    // Waits for the writer to confirm an abort it could not confirm at once.
    cTimer m_abortWait{50, false};
};

// The Audio CD Maker's launch writes the marked items' minutes against an
// 80-minute disc: the count label, the "Total Size" panel, the fill bar
// (0 to 83, held at 83) and the data-size line, which turns into the bold
// warning, with a red bar, beyond 80 minutes; then the marked rows.
void WriteAudioCDMakerLaunch(g_frmCDBurner& window, IJobSource& main);

} // namespace app
