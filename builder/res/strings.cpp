/*
 * Looks the program's fixed texts up by number in a small table and fills an argument into them;
 * an unknown id gives an empty string from either function.
 */
#include "strings.h"

namespace glyph {
namespace {

struct StringRow {
    int id;
    const char* text;
};

constexpr StringRow kStrings[] = {
    {kIdsDocTemplate,
     "Glyphary\n\nIcon Library\nIcon Library Files (*.icl)\n.icl\nIconLibFile\nIcon Library"},
    {kIdsAppTitle, "Glyphary"},
    {kIdsIdleMessage, "For Help, press F1"},
    {kIdsPane1Title, "File 1: %1"},
    {kIdsPane2Title, "File 2: %1"},
    {kIdsSaveChanges, "The icons in the %1 file have changed.\n\nDo you wish to save the changes?"},
    {kIdsDuplicatesDeleted, "%1!i! duplicate icons deleted"},
};

}  // namespace

QString LoadString(int id) {
    for (const auto& row : kStrings)
        if (row.id == id) return QString::fromUtf8(row.text);
    return {};
}

QString FormatString(int id, const QString& arg) {
    QString text = LoadString(id);
    // Replace in one pass so that an argument holding "%1" is not expanded again.
    QString out;
    for (int i = 0; i < text.size();) {
        // The longer form has to be tested first: with "3" for the argument, "%1!i! duplicate
        // icons deleted" becomes "3 duplicate icons deleted", where matching "%1" alone would
        // leave "3!i! duplicate icons deleted".
        if (text.mid(i, 5) == QLatin1String("%1!i!")) {
            out += arg;
            i += 5;
        } else if (text.mid(i, 2) == QLatin1String("%1")) {
            out += arg;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace glyph
