#include "tests/gui/GuiTestSupport.h"

#include "ui/StyledText.h"

#include <QFont>

namespace velmora::test {

void RecordedMessages::show(QWidget*, const QString& text, ui::MessageIcon icon) {
    texts << text;
    icons << icon;
}

void SetUpProgramFonts() {
    ui::InstallProgramFonts();
}

} // namespace velmora::test
