#pragma once
// The virtual writer: a CD/DVD/BD writer that writes each disc as an image
// file into one folder: BIN/CUE for audio CDs, ISO for data discs. Its
// medium lives in memory: a blank 80-minute CD-R at first, full after a
// burn, none while the tray is open, and a fresh blank one when it closes.
#include "components/burner/DiscDrive.h"

#include <QMutex>
#include <atomic>
#include <functional>

namespace app::burn {

class VirtualDrive final : public DiscDrive {
public:
    VirtualDrive(QChar letter, const QString& folder);
    ~VirtualDrive() override;

    QString vendor() const override;
    QString product() const override;
    QString address() const override { return m_folder; }
    bool isVirtual() const override { return true; }
    QString rootFolder() const override { return m_folder; }
    void setFolder(const QString& folder);

    MediumInfo medium() override;
    QList<int> writeSpeeds() override;
    void openTray() override;
    void closeTray() override;

    std::unique_ptr<WriteSession> writeAudio(const AudioTrackList& tracks, int speedKBs, QString* error) override;
    std::unique_ptr<WriteSession> writeData(std::unique_ptr<IsoBuild> image, const DataPlan& plan, int speedKBs,
                                            QString* error) override;

    // The medium that the next closing of the tray loads (a blank 80-minute
    // CD-R unless set), and putting one in at once.
    void setLoadedMedium(MediumKind kind, qint64 capacityBytes = -1);
    void insertMedium(MediumKind kind, qint64 capacityBytes = -1, bool blank = true);
    static qint64 defaultCapacity(MediumKind kind);

    // The image file of the last finished burn (the .cue of an audio disc, the .iso of a data disc).
    QString lastImage() const;
    // The speed of the last burn as asked for (KB/s, 65535 = fastest).
    int lastSpeed() const;

    // Test seam: called on the writing thread before each audio track (1-based);
    // may block until abort is set.
    using TrackGate = std::function<void(int track, const std::atomic<bool>& abort)>;
    static void setTrackGate(TrackGate gate);
    // Test seam: called on the writing thread with the path of a data disc's
    // image once it is written, before it is read back.
    using ReadBackGate = std::function<void(const QString& image)>;
    static void setReadBackGate(ReadBackGate gate);

private:
    friend class VirtualAudioSession;
    QString nextImageBase() const;
    void written(const QString& image, qint64 bytes);
    bool claim(QString* error);
    void unclaim();

    mutable QMutex m_mutex;
    QString m_folder;
    MediumInfo m_medium;
    MediumKind m_loadKind = MediumKind::CdR;
    qint64 m_loadCapacity = -1;
    QString m_lastImage;
    int m_lastSpeed = 0;
    bool m_busy = false;
};

} // namespace app::burn
