#pragma once
// The writer panel of the disc makers: the writer list, the write speeds
// (ending with "Max."), the tray controls, and what the panel shows of the
// disc. Two looks, one behaviour:
//   AudioCd (the Audio CD Maker): "CDs:", the speeds, the Open CD / Close CD
//     buttons, and the disc's size, capacity and state (green when it can be
//     burned, else red and bold);
//   DataCd (the MP3/WMA CD Maker): "Destination CD:" with the Refresh, Open
//     and Close links, the status line, the file-system boxes (engine 2's),
//     and the speeds kept but never shown.
// The window keeps the controls under their own names (the panel's members
// are those controls), states where the writers come from and what the
// choice of a writer does (its cboDrv_Click):
//
//   panel = new WriterPanel(WriterPanel::Look::AudioCd, cAudioBurner1, TabSettings);
//   panel->setDiscInfoSource(&cAudioBurner1);
//   panel->onWriterChosen = [this] { cboDrv_Click(); };
//   panel->listWriters(WriterEntries(cAudioBurner1));     // FillDrives: selects the first
//   panel->listSpeeds(cAudioBurner1);                     // FillSpeeds, from cboDrv_Click
//
// The panel covers only its controls' area on the page; a control of the
// window inside that area must be raised above it.
#include <QList>
#include <QWidget>
#include <functional>

#include "components/burner/DataDiscWriter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace app {

class LinkLabel;
class cAudioBurner;

namespace burn {
class WriterControl;
}

// The writers of a writer control (numbered from 1), as a list shows them.
QList<burn::WriterEntry> WriterEntries(burn::WriterControl& control);

class WriterPanel : public QWidget {
    Q_OBJECT
public:
    enum class Look { AudioCd, DataCd };

    // `trays` opens and closes the trays (any drive of the registry).
    WriterPanel(Look look, burn::WriterControl& trays, QWidget* page);

    // Lists the writers (sorted by their text, without case; each keeps its
    // id) and selects the first as the user's choice does.
    void listWriters(const QList<burn::WriterEntry>& writers);
    // Lists the chosen writer's speeds from `control`, then "Max.", which
    // is chosen.
    void listSpeeds(burn::WriterControl& control);
    // Selects an entry as the user's choice does (runs writerChosen).
    void selectWriter(int position);
    // The choice of a writer: onWriterChosen (the window's cboDrv_Click),
    // else what is shown of its disc.
    void writerChosen();
    std::function<void()> onWriterChosen;
    // Reads the disc again (AudioCd: size, capacity and state).
    void refreshDiscInfo();
    // The disc of the AudioCd look comes from this control.
    void setDiscInfoSource(cAudioBurner* control) { m_discInfo = control; }

    // The chosen writer: its letter ("" when none), the name the messages
    // give it (letter and colon), its id (-1 when none).
    QString driveLetter() const;
    QString driveName() const;
    int writerId() const;
    // The chosen speed in KB/s (65535, "Max.", when none is chosen).
    qint32 speed() const;
    // A data-disc burn to the chosen writer: letter, id, speed and (DataCd)
    // the checked file systems.
    burn::DataDiscJob dataDiscJob() const;
    // The folder where the chosen writer's disc can be browsed; empty when none.
    QString DriveRoot() const;

    void OpenTray();
    void CloseTray();
    void setTraysEnabled(bool enabled);
    // DataCd: shows or hides the file-system boxes with their caption.
    void showFileSystems(bool shown);

    // ---- Controls (nullptr where the look has none) ------------------------------
    QLabel* lblDrives;                 // "CDs:" / "Destination CD:"
    QComboBox* cboDrv;
    QLabel* lblSpeeds;
    QComboBox* cboSpeed;
    QPushButton* cmdOpenCD = nullptr;  // AudioCd
    QPushButton* cmdClose = nullptr;
    LinkLabel* lblRefreshCDInfo = nullptr; // DataCd
    LinkLabel* lblOpenCDDoor = nullptr;
    LinkLabel* lblCloseCDDoor = nullptr;
    QLabel* lblCDStatus = nullptr;
    QLabel* lblFileSys = nullptr;
    QCheckBox* chkJOLIET = nullptr;
    QCheckBox* chkISO = nullptr;
    QCheckBox* chkUDF = nullptr;
    QLabel* lblDiskSizeCaption = nullptr; // AudioCd
    QLabel* lblDiskCapacityCaption = nullptr;
    QLabel* lblDiskStateCaption = nullptr;
    QLabel* lblDiskSize = nullptr;
    QLabel* lblDiskCapacity = nullptr;
    QLabel* lblState = nullptr;

private:
    void buildAudioCd();
    void buildDataCd();
    void fitToControls();

    Look m_look;
    burn::WriterControl& m_trays;
    cAudioBurner* m_discInfo = nullptr;
};

} // namespace app
