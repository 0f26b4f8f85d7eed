// Icon libraries for the GUI tests, written by the library writer from VgaDib images.
#pragma once

#include <QString>

#include "core/icon_pane.h"
#include "core/library_writer.h"
#include "core/pe_library_writer.h"
#include "support/dib_builder.h"
#include "support/qt_bytes.h"
#include "support/record_maker.h"
#include "support/test_files.h"

namespace glyph::test {

// A VgaDib icon image as the GUI tests hold images.
inline QByteArray VgaImage(int colour, int transparentRows = 0, int mark = 0) {
    return ToQByteArray(BuildDib(VgaDib(colour, transparentRows, mark)));
}

// An icon library of n icons in colours firstColour, firstColour + 1, ... (each image also
// marked with its position, so that all differ), written by the library writer of the form.
// Its messages are not the test's: a failure shows in the result.
inline bool WriteLibrary(const QString& path, int n, int firstColour = 1,
                         LibraryForm form = LibraryForm::Ne16) {
    DroppedMessages quiet;
    IconVectorPane pane;
    for (int i = 0; i < n; ++i)
        pane.m_records.push_back(MakeRecord(BuildDib(VgaDib(firstColour + i, 0, i + 1))));
    return WriteIconLibraryAs(quiet, pane, path.toStdString(), form);
}

}  // namespace glyph::test
