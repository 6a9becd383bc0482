// The text of the help page.
#pragma once

#include <QString>

namespace velmora::ui {

// Questions and answers, a divider, then naming tips.
QString HelpText();

} // namespace velmora::ui
