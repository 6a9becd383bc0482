// The star-sign text of a day of the year.
#pragma once

#include "facilities/GbkText.h"

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// month + "月" + day + "日", CR LF, the first sign that covers the day, CR LF, its description. Month and day
// as given, unchecked; when no sign covers them (a month outside 1 to 12) sign and description are empty.
GbkText StarSignText(const knowledge::KnowledgeTables& tables, int month, int day);

} // namespace velmora::analysis
