// The program's own icons, drawn at run time: the toolbar's eight buttons and the application.
#pragma once

#include <QIcon>

namespace velmora::ui {

// The toolbar buttons, top to bottom: 宝宝取名, 姓名评测, 81数理表, 三才表, 汉字五行, 星座查询, 生辰八字, 使用帮助.
inline constexpr int kToolbarButtonCount = 8;

// The image of toolbar button index (0 to 7, in the order above): a glyph on a coloured rounded square, 32 × 32
// pixels and sharper forms for dense screens. The null icon for an index outside 0 to 7.
QIcon ToolbarIcon(int index);

// The program's icon, the same design as app/velmora.svg, from 16 × 16 to 256 × 256 pixels.
QIcon ApplicationIcon();

} // namespace velmora::ui
