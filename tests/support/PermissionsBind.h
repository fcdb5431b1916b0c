#pragma once
// File permissions that bind even when the tests run as the super-user.
//
// While a PermissionsBind lives, the calling thread works without the
// capabilities that let root pass file permission checks (reading, writing
// and searching against the mode bits, and acting on files it does not own);
// threads it starts meanwhile inherit that. They are put back when it goes.
// For an ordinary user it changes nothing: permissions bind anyway.
//
//   testenv::PermissionsBind bind;
//   ASSERT_TRUE(bind.active()) << bind.why();
//   QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
//   ... a write into folder now fails, as it does for a user ...
#include <QString>

namespace testenv {

class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    // True when file permissions now bind this thread.
    bool active() const { return m_active; }
    // Why they do not, when active() is false.
    QString why() const { return m_why; }

private:
    bool m_active = false;
    bool m_dropped = false;
    unsigned m_savedEffective[2] = {0, 0};
    QString m_why;
};

} // namespace testenv
