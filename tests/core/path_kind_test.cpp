#include "core/path_kind.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(IsBitmapPath(path), c.documentBitmap);
        EXPECT_EQ(KindByName(path), c.readers);
    }
}

}  // namespace
}  // namespace glyph
