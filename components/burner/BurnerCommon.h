#pragma once
// What the three writer controls share: writer names, the reasons a disc
// cannot be written, and the checks every burn makes before it writes.
#include "components/burner/BurnTypes.h"

#include <QString>

namespace app::burn {

class DiscDrive;

// "V: Trevanto Virtual Writer": the letter, a colon, a blank, vendor and product.
QString writerName(DiscDrive* drive);

// Why the medium cannot take a new disc, in the user's words (empty when it
// can); *code gets the matching error code.
QString mediumProblem(const MediumInfo& medium, bool cdOnly, int* code = nullptr);

// A 64-bit size for a 32-bit member, kept in range.
qint32 clampTo32(qint64 value);

// Minutes of a number of CD sectors, for messages.
QString minutesText(qint64 sectors);

} // namespace app::burn

#include "components/burner/IsoImage.h"

#include <functional>
#include <memory>

namespace app::burn {

// The checks before a data disc is written: a file set, a drive, a blank
// disc it can write, every file still there. false with *code and *error.
bool precheckData(DiscDrive* drive, const DataPlan& plan, bool cdOnly, int* code, QString* error);

// Builds the image (telling `adding` each entry), checks it fits the disc
// and starts writing it. nullptr with *code and *error when it cannot start.
std::unique_ptr<WriteSession> startDataWrite(DiscDrive* drive, const DataPlan& plan, int speedKBs,
                                             const std::function<void(const QString&)>& adding, int* code,
                                             QString* error);

} // namespace app::burn
