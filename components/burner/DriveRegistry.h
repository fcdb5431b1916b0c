#pragma once
// The disc writers of this computer, shared by every writer control: the
// drives libburn finds, named D, E, ... in the order of their device files,
// and, when $TREVANTO_BURN_DIR names a folder, the virtual writer V, which
// writes each disc as an image file into that folder.
#include "components/burner/DiscDrive.h"

#include <QChar>
#include <QList>
#include <memory>
#include <vector>

namespace app::burn {

class VirtualDrive;

class DriveRegistry {
public:
    static DriveRegistry& instance();

    // The drives in letter order; the first call scans.
    QList<DiscDrive*> drives();
    // The drive of that letter (the first character of the text; case does not matter), or nullptr.
    DiscDrive* find(const QString& letter);
    // The virtual writer, or nullptr when $TREVANTO_BURN_DIR is not set.
    VirtualDrive* virtualDrive();

    // Looks for drives again (and reads $TREVANTO_BURN_DIR again). Drives
    // that stay keep their objects; call only while no burn runs.
    void rescan();

    static constexpr char16_t kVirtualLetter = u'V';

private:
    DriveRegistry() = default;
    void ensureScanned();

    bool m_scanned = false;
    std::vector<std::unique_ptr<DiscDrive>> m_real;
    std::unique_ptr<VirtualDrive> m_virtual;
    bool m_virtualOn = false;
};

} // namespace app::burn
