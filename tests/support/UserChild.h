#pragma once
// Tests of what another user gets run that user's part in a child process:
// the test starts this executable again for itself alone, with the user's ids
// and a folder named in the environment, and the child takes those ids at the
// start of its run, so all it does is that user's doing. The parent (root)
// makes what the child works on in a SharedFolder, which any user can reach,
// and checks it once the child has ended. The child is a fresh process: none
// of the parent's threads or state goes with it.
//
//   TEST(Suite, Name)
//   {
//       if (testenv::isUserChild()) {
//           ASSERT_TRUE(testenv::takeChildUser());
//           ... the user's part, below testenv::childFolder() ...
//           return;
//       }
//       if (::geteuid() != 0)
//           GTEST_SKIP() << "only root can act as another user";
//       testenv::SharedFolder folder;
//       ... set up below folder.path() ...
//       testenv::runAsUserInChild({uid, gid, {groups}}, folder.path()); // its failures are this test's
//       ... checks ...
//   }
#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>
#include <vector>

namespace testenv {

struct UserIds {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // the supplementary groups
};

// A new folder in /tmp (mode 0755, so any user reaches it), removed with
// everything in it when this ends.
class SharedFolder {
public:
    SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// In the parent: runs the current test in a child process as user, with
// folder named in its environment, and fails the test (with the child's
// output) when the child fails or does not end within two minutes.
void runAsUserInChild(const UserIds& user, const QString& folder);

// Whether this process is such a child.
bool isUserChild();

// In the child: takes the user's ids (the supplementary groups, the group,
// then the user, for good); false, with a failure that says why, when the
// system refuses any of them.
[[nodiscard]] bool takeChildUser();

// In the child: the folder its parent named.
QString childFolder();

} // namespace testenv
