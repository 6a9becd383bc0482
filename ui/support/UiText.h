// The window's edge of the GBK core: QString in, GBK to the core, QString back.
#pragma once

#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <QString>

namespace velmora::ui {

// The GBK form of what a user typed; fails, naming the character, for one that GBK cannot hold.
Result<GbkText> ToGbk(const QString& text);

// The birth moment as typed in the year, month, day and hour boxes (BirthFieldsFromBoxes); fails for a character
// GBK cannot hold.
Result<BirthFields> TypedBirthFields(const QString& year, const QString& month, const QString& day,
                                     const QString& hour);

// The text of a GBK core text for a widget, its line ends (CR LF, a lone CR) made the widgets' LF.
QString FromGbk(GbkView text);

} // namespace velmora::ui
