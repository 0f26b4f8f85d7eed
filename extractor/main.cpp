// Skimlet: shows the icons of a program, library or icon file and saves one of them.
// Started with a path, it browses to that folder or file.
#include <QApplication>

#include "extractor/main_form.h"
#include "extractor/settings_location.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skimlet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("skimlet"));

    skimlet::TForm1 form(skimlet::SettingsFilePath());
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty()) form.OpenPath(args.front());
    form.show();
    return app.exec();
}
