#pragma once
// The CD drives the main window's tree shows, as the CD ripper control
// reports them (its GetDeviceCount and GetDeviceName, device order kept:
// tree child k is device k - 1).
//
// The tree never scans devices itself: it asks the inventory installed here.
// The CD ripper control installs itself once it is part of the main window;
// until then the inventory reports no drive, so "Audio CDs" has no child.
#include <QString>

namespace app {

class CDDriveInventory {
public:
    virtual ~CDDriveInventory() = default;
    virtual int GetDeviceCount() const = 0;
    virtual QString GetDeviceName(int index) const = 0;
};

// The installed inventory; one without drives when none is installed.
const CDDriveInventory& cdDriveInventory();

// Installs an inventory (nullptr: none); returns the one it replaces. Not owned.
const CDDriveInventory* setCDDriveInventory(const CDDriveInventory* inventory);

} // namespace app
