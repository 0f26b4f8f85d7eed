// Glyphary's numbered strings: every text the window shows outside the command table and
// the messages of core/messages.h. Texts stand letter for letter.
#pragma once

#include <QString>

namespace glyph {

enum StringId : int {
    kIdsDocTemplate = 128,
    kIdsAppTitle = 57344,
    kIdsIdleMessage = 57345,
    kIdsPane1Title = 61446,
    kIdsPane2Title = 61447,
    kIdsSaveChanges = 61448,
    kIdsDuplicatesDeleted = 61449,
};

// The text of a string; empty for an unknown id.
QString LoadString(int id);
// The string with every "%1" (and "%1!i!") replaced by arg.
QString FormatString(int id, const QString& arg);

}  // namespace glyph
