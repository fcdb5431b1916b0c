#include "support/PermissionsBind.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testenv {
namespace {

// The capabilities that pass over file permission checks.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// capget and capset act on the calling thread only (pid 0), which is what is
// wanted: the rest of the test process keeps its rights.
bool readCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool writeCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionsBind::PermissionsBind()
{
    __user_cap_data_struct data[2] = {};
    if (!readCaps(data)) {
        m_why = QStringLiteral("capget: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    if ((data[0].effective & kOverrides) == 0) {
        m_active = true; // an ordinary user: nothing to drop
        return;
    }
    data[0].effective &= ~kOverrides;
    if (!writeCaps(data)) {
        m_why = QStringLiteral("capset: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_dropped = true;
    m_active = true;
}

PermissionsBind::~PermissionsBind()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2] = {};
    if (!readCaps(data))
        return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    writeCaps(data);
}

} // namespace testenv
