// A window showing one line of text and a list of one item: the toolkit's own cost of the
// first text (fonts found and loaded) and the first item view (which starts the
// accessibility bridge and its session-bus connection), which the empty window never pays
// before it shows.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(QStringLiteral("File 1: Untitled")));
    auto* list = new QListWidget;
    list->addItem(QStringLiteral("one"));
    layout->addWidget(list);
    w.resize(400, 300);
    w.show();
    return app.exec();
}
