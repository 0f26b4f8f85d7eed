/*
 * Looks up message texts by id in a constant table and hands them to a sink. Both reporting
 * methods of MessageSink get their text from MessageText and end in the virtual show, so a derived
 * sink decides only what becomes of the finished text. Nothing here is changed between calls, so
 * they may come in any order.
 */
#include "messages.h"

namespace glyph {
namespace {

// Rows are found by id, not by position, so their order is free. A text with "%1" needs
// ReportFileError, since ReportMessage passes the marker on unreplaced.
struct MessageRow {
    int id;
    const char* text;
};

// Texts are used letter for letter, double spaces after full stops included.
constexpr MessageRow kMessages[] = {
    {kMsgNotBitmap, "File %1 is not a valid bitmap file."},
    {kMsgOnly16Colours, "Error in file %1.  Glyphary only accepts 16 color bitmaps."},
    {kMsgOnly32x32,
     "Error in file %1.  Glyphary only accepts bitmaps that are 32x32 pixels in size."},
    {kMsgBadIconIndex, "An invalid icon index (<0) has been passed in.  (01)"},
    {kMsgOutOfMemory,
     "Memory allocation failure.  Try closing some programs and repeating the operation. (02)"},
    {kMsgCannotOpen, "Unable to open file %1."},
    {kMsgNotIconFile, "File %1 is not a vaild icon file."},
    {kMsgCannotCreate, "Unable to create output file.  Verify media not set to read-only."},
    {kMsgNoFileInfo, "There is no file information for this icon."},
    {kMsgWriteFailed,
     "Unable to write file %1.  The disk may be full.  Any existing file of that name is "
     "unchanged."},
    {kMsgLibraryTooLarge,
     "Unable to save %1.  The icons are too many or too large for one icon library."},
    {kMsgLibraryNeeds32Bit,
     "Unable to save %1.  The icons are too many or too large for a 16-bit icon library.  "
     "A 32-bit icon library holds them: choose \"Icon Library, 32-bit\" in Save As."},
    {kMsgImageCutShort, "File %1 ends inside an icon image.  That icon was not read."},
    {kMsgCannotConvert,
     "The icon cannot be exported to %1.  Its image cannot be written as a bitmap."},
    {kMsgCannotDecode, "The icon cannot be exported to %1.  Its image cannot be read."},
    {kMsgPageTooSmall,
     "Unable to print.  The printer's page is too small for one icon, or it cannot be "
     "measured.  Choose another printer, paper size or margins with Print Setup."},
    {kMsgPrintFailed, "Unable to print to %1."},
};

}  // namespace

std::string MessageText(int id) {
    // The first row with the id wins; a second row with the same id would never be reached.
    for (const auto& row : kMessages)
        if (row.id == id) return row.text;
    return {};
}

void MessageSink::ReportFileError(int id, const std::string& file) {
    // Every "%1" of the text, left to right; a "%1" inside the file name stays as it is.
    const std::string format = MessageText(id);
    std::string text;
    std::size_t from = 0;
    // For "Unable to open file %1." the marker is at 20: characters 0 to 19 and the name are
    // appended, and from becomes 22.
    for (std::size_t at; (at = format.find("%1", from)) != std::string::npos; from = at + 2)
        text.append(format, from, at - from).append(file);
    // The tail after the last marker, here the full stop, or the whole text when it has no marker.
    text.append(format, from);
    show(id, text);
}

void MessageSink::ReportMessage(int id) { show(id, MessageText(id)); }

}  // namespace glyph
