/*
 * Keeps one global, unowned inventory pointer; cdDriveInventory falls back to a static empty
 * inventory while none is set.
 */
#include "base/lists/CDDriveInventory.h"

namespace app {
namespace {

class NoDrives final : public CDDriveInventory {
public:
    int GetDeviceCount() const override { return 0; }
    QString GetDeviceName(int) const override { return QString(); }
};

const CDDriveInventory* g_inventory = nullptr;

} // namespace

const CDDriveInventory& cdDriveInventory()
{
    static const NoDrives none;
    return g_inventory ? *g_inventory : none;
}

const CDDriveInventory* setCDDriveInventory(const CDDriveInventory* inventory)
{
    const CDDriveInventory* previous = g_inventory;
    // The installed inventory must stay alive until it is replaced; installing nullptr brings back
    // the empty one.
    g_inventory = inventory;
    return previous;
}

} // namespace app
