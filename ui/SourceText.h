// A sentence of the classics in the window: the name's characters in colour where the report's text brackets them.
#pragma once

#include "analysis/SourceBlock.h"

#include <QString>

namespace velmora::ui {

// The line as rich text for a label: 《book·title》author：sentence, the marked characters in red without the 【】.
QString SourceRichText(const analysis::SourceLine& line);

} // namespace velmora::ui
