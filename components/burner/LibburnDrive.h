#pragma once
// Everything that speaks to libburn. libburn's C++ declarations live in their
// own namespace and clash with libisofs' global ones, so only
// LibburnDrive.cpp includes its header.
#include "components/burner/DiscDrive.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace app::burn {

// Starts libburn once per process; false when it cannot start.
bool burnBackendUp();

// The writers libburn finds, lettered from firstLetter on in the order of
// their device files.
std::vector<std::unique_ptr<DiscDrive>> scanRealDrives(char16_t firstLetter, char16_t skipLetter);

// Drops an image stream that was never written.
void releaseImageSource(::burn_source* source);

// Runs after the write has ended well, on a thread of its own; false with
// *error when what was written is not what was meant.
using Verifier = std::function<bool(const std::atomic<bool>* abort, QString* error)>;

// Writes the image through libburn into an image file (libburn's "stdio:"
// pseudo-drive), then runs the verifier while the file is synced to the
// disk. onDone is called on the polling thread when the run has ended well;
// cancel() returns once libburn holds nothing of the run. A file has no
// write speed: speedKBs is not used.
std::unique_ptr<WriteSession> writeImageFile(const QString& imagePath, std::unique_ptr<IsoBuild> image,
                                             int speedKBs, Verifier verifier, std::function<void()> onDone,
                                             QString* error);

} // namespace app::burn
