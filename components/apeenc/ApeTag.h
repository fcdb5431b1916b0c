#pragma once
// APEv2 tag (header, UTF-8 text items, footer) as written at the end of an
// APE file.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace app::ape::detail {

// Items as (key, value); empty values are left out. Returns an empty array
// when no item remains.
QByteArray buildApeTag(const std::vector<std::pair<QString, QString>>& items);

} // namespace app::ape::detail
