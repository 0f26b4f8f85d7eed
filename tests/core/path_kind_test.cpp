#include "core/path_kind.h"

#include <gtest/gtest.h>

#include "core/export_kind.h"

namespace glyph {
namespace {

// The document looks for ".bmp" as typed; the readers look at a lower-case copy and let
// ".ico" win over ".bmp". Both look anywhere in the path, folders included.
TEST(PathKind, TheDocumentMatchesExactCaseAndTheReadersIgnoreCase) {
    struct Case {
        const char* path;
        bool documentBitmap;
        NamedKind readers;
    };
    const Case cases[] = {
        {"/icons/a.bmp", true, NamedKind::Bitmap},
        {"/icons/A.BMP", false, NamedKind::Bitmap},
        {"/icons/a.bmp.old", true, NamedKind::Bitmap},
        {"/pictures.bmp/app.exe", true, NamedKind::Bitmap},
        {"C:/Old.Icons/App.exe", false, NamedKind::IconFile},
        {"/icons/a.ico.bmp", true, NamedKind::IconFile},
        {"/icons/a.ICO", false, NamedKind::IconFile},
        {"/icons/lib.icl", false, NamedKind::Module},
        {"/icons/a.bm", false, NamedKind::Module},
        {"", false, NamedKind::Module},
        // UTF-8 names: only ASCII letters have a case; other letters never match.
        {"/Bilder/\xC3\x84rger.BMP", false, NamedKind::Bitmap},
        {"/ic\xC3\xB4nes/\xE6\x97\xA5.ico", false, NamedKind::IconFile},
        {"/icons/a.\xC4\xB0"
         "CO",
         false, NamedKind::Module},  // capital dotted I
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsBitmapPath(c.path), c.documentBitmap);
        EXPECT_EQ(KindByName(c.path), c.readers);
    }
}

// The export goes by the extension of the last part of the name alone, in any case; a name
// without one becomes an icon file named with ".ico".
TEST(PathKind, TheExportGoesByTheLastPartsExtension) {
    struct Case {
        const char* path;
        const char* suffix;
        ExportKind kind;
        const char* completed;
    };
    const Case cases[] = {
        {"/out/a.bmp", "bmp", ExportKind::Bitmap, "/out/a.bmp"},
        {"/out/A.PnG", "PnG", ExportKind::Png, "/out/A.PnG"},
        {"/out/a.tar.bmp", "bmp", ExportKind::Bitmap, "/out/a.tar.bmp"},
        {"/out/a.ico", "ico", ExportKind::Icon, "/out/a.ico"},
        {"/out/a.bmpx", "bmpx", ExportKind::Icon, "/out/a.bmpx"},
        {"/out.bmp/a", "", ExportKind::Icon, "/out.bmp/a.ico"},
        {"/out/a.", "", ExportKind::Icon, "/out/a.ico"},
        {"/out/.bmp", "bmp", ExportKind::Bitmap, "/out/.bmp"},
        {"/out/dir/", "", ExportKind::Icon, "/out/dir/.ico"},
        {"relative", "", ExportKind::Icon, "relative.ico"},
        {"/out/\xC3\xA9t\xC3\xA9.BMP", "BMP", ExportKind::Bitmap, "/out/\xC3\xA9t\xC3\xA9.BMP"},
        {"/\xC3\xA9.x/\xE6\x97\xA5", "", ExportKind::Icon, "/\xC3\xA9.x/\xE6\x97\xA5.ico"},
        {"", "", ExportKind::Icon, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NameSuffix(c.path), c.suffix);
        EXPECT_EQ(ExportKindOf(c.path), c.kind);
        EXPECT_EQ(WithExportSuffix(c.path), c.completed);
    }
}

}  // namespace
}  // namespace glyph
