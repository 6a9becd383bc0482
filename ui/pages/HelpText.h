// The text of the help page.
#pragma once

#include <QString>

namespace velmora::ui {

// Questions and answers, a divider, naming tips, then how the shortlist page is used.
QString HelpText();

} // namespace velmora::ui
