#pragma once
// ISO 9660 (+ Joliet) images of a set of files and folders, made by libisofs
// as a stream that libburn writes, and read back to check a written image.
#include "components/burner/BurnTypes.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

struct burn_source; // libisofs' stream, which libburn takes (see LibburnDrive.cpp)

namespace app::burn {

struct DataEntry {
    QString sourcePath;   // absolute path of a file or a folder
    QString name;         // its name in the disc's root
    bool isDir = false;
};

struct DataPlan {
    QList<DataEntry> entries;
    QString volumeName;
    QString applicationId;
    QString publisherId;
    bool joliet = true;
};

// Files and folders below the entries (folders counted with their own entry).
void countDataPlan(const DataPlan& plan, int* files, int* dirs);

// Checks that every entry still exists and can be read; false with a message naming the first that cannot.
bool checkDataPlan(const DataPlan& plan, QString* error);

class IsoBuild {
public:
    ~IsoBuild();
    // Builds the file tree and starts libisofs' writer. `addingFile` is told
    // each entry as it is added. nullptr with *error on failure.
    static std::unique_ptr<IsoBuild> create(const DataPlan& plan, const std::function<void(const QString&)>& addingFile,
                                            QString* error);
    // Hands the image stream over (to libburn, which keeps its own
    // reference); a stream not taken is dropped with the build.
    ::burn_source* takeSource();
    qint64 size() const;

private:
    IsoBuild() = default;
    struct Image;
    std::unique_ptr<Image> m_image;
    ::burn_source* m_source = nullptr;
};

// Reads the ISO image file back through libisofs and compares it with the
// plan: with Joliet, every name and content; without, every content.
bool verifyIsoImage(const QString& isoPath, const DataPlan& plan, const std::atomic<bool>* abort, QString* error);

// Starts libisofs once per process; false when it cannot start.
bool isoBackendUp();

} // namespace app::burn
