// Glyphary's own dialogs have a dialog's frame: a title, a system menu and a close button,
// and neither minimise nor maximise buttons from the window manager.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>

#include "builder/document/icon_info_dlg.h"
#include "builder/shell/about_dlg.h"
#include "builder/shell/options_dlg.h"

namespace glyph {
namespace {

TEST(DialogFrameTest, DialogsHaveADialogsButtonsOnly) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"about", [] { return std::make_unique<CAboutDlg>(); }},
        {"options", [] { return std::make_unique<COptionsDlg>(nullptr, nullptr); }},
        {"icon information", [] { return std::make_unique<CIconInfoDlg>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = c.make();
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_EQ(dialog->windowType(), Qt::Dialog) << "not a tool window";
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "the window manager's defaults add buttons";
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    }
}

}  // namespace
}  // namespace glyph
