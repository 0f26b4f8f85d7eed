/*
 * Runs the program from start-up to exit; a failed start returns 1 and skips ExitInstance.
 */
#include <QApplication>

#include "builder/shell/glyph_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    glyph::CGlyphApp glyphary;
    if (!glyphary.InitInstance(QCoreApplication::arguments().mid(1))) return 1;
    const int result = app.exec();
    glyphary.ExitInstance();
    return result;
}
