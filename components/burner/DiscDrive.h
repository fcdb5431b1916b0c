#pragma once
// One disc writer as the three writer controls see it: a real drive reached
// through libburn, or the virtual writer that writes disc images.
#include "components/burner/BurnTypes.h"
#include "components/burner/IsoImage.h"

#include <QChar>
#include <QList>
#include <QString>
#include <memory>

namespace app::burn {

class DiscDrive {
public:
    explicit DiscDrive(QChar letter) : m_letter(letter) {}
    virtual ~DiscDrive() = default;
    DiscDrive(const DiscDrive&) = delete;
    DiscDrive& operator=(const DiscDrive&) = delete;

    // The drive's token: the letter that names it to the controls.
    QChar letter() const { return m_letter; }
    virtual QString vendor() const = 0;
    virtual QString product() const = 0;
    // The device file, or the folder the virtual writer writes into.
    virtual QString address() const = 0;
    virtual bool isVirtual() const = 0;
    // The folder where the disc in the drive can be browsed (empty when none).
    virtual QString rootFolder() const = 0;

    // Asks the drive afresh.
    virtual MediumInfo medium() = 0;
    // Write speeds in KB/s (1000 bytes/s; 176 is 1x on a CD) for the medium
    // in the drive, fastest first.
    virtual QList<int> writeSpeeds() = 0;
    virtual void openTray() = 0;
    virtual void closeTray() = 0;

    // Starts writing CD-DA tracks from the files; nullptr with *error when it cannot start.
    virtual std::unique_ptr<WriteSession> writeAudio(const QStringList& files, int speedKBs, QString* error) = 0;
    // Starts writing the image; nullptr with *error when it cannot start.
    virtual std::unique_ptr<WriteSession> writeData(std::unique_ptr<IsoBuild> image, const DataPlan& plan,
                                                    int speedKBs, QString* error) = 0;

private:
    QChar m_letter;
};

} // namespace app::burn
