// The numbered messages of Glyphary and the sink that shows them. The formats report
// through the sink their caller hands them, so that they run the same under the GUI, the
// command-line tool and tests, and where a message goes is decided by the program alone.
#pragma once

#include <string>

namespace glyph {

enum MessageId : int {
    kMsgNotBitmap = 129,
    kMsgOnly16Colours = 130,
    kMsgOnly32x32 = 131,
    kMsgBadIconIndex = 132,
    kMsgOutOfMemory = 133,
    kMsgCannotOpen = 134,
    kMsgNotIconFile = 135,
    kMsgCannotCreate = 136,
    kMsgNoFileInfo = 137,
    // For failures that 129 to 137 do not name.
    kMsgWriteFailed = 138,
    kMsgLibraryTooLarge = 139,
    kMsgCannotConvert = 140,
    kMsgImageCutShort = 145,
    kMsgLibraryNeeds32Bit = 146,
    kMsgCannotDecode = 141,
    kMsgPageTooSmall = 150,
    kMsgPrintFailed = 151,
};

// The text of a message (UTF-8), letter for letter; empty for an unknown id.
std::string MessageText(int id);

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void show(int id, const std::string& text) = 0;

    // Shows message id with every "%1" replaced by the file name (UTF-8), exactly as passed.
    void ReportFileError(int id, const std::string& file);
    // Shows a message that takes no file name.
    void ReportMessage(int id);
};

// Shows nothing: for runs whose inputs fail all the time and nobody reads why (fuzzing).
class DroppedMessages : public MessageSink {
  public:
    void show(int, const std::string&) override {}
};

}  // namespace glyph
