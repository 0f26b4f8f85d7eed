// Skimlet: shows the icons of a program, library or icon file and saves one of them.
// Started with a path, it browses to that folder or file.
#include <QApplication>

#include "extractor/main_form.h"
#include "extractor/settings_location.h"
#include "platform/safe_save.h"

int main(int argc, char** argv) {
    // A write past the process's file-size limit fails like any other instead of ending
    // the program.
    platform::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skimlet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("skimlet"));

    skimlet::TForm1 form(skimlet::SettingsFilePath());
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty()) form.OpenPath(args.front());
    form.show();
    return app.exec();
}
