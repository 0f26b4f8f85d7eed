// The end-of-operation sound asks the desktop for its "complete" event, then for
// "dialog-information" when the theme has no such sound, and only then rings the bell.
#include "builder/panes/completion_sound.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace glyph {
namespace {

TEST(CompletionSoundTest, FallsBackEventByEvent) {
    struct Case {
        const char* name;
        std::set<std::string> playable;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"theme has complete", {"complete", "dialog-information"}, {"complete"}},
        {"theme lacks complete", {"dialog-information"}, {"complete", "dialog-information"}},
        {"no sound server: the bell", {}, {"complete", "dialog-information"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        SetCompletionSound([&](const std::string& event) {
            asked.push_back(event);
            return c.playable.count(event) > 0;
        });
        PlayCompletionSound();
        EXPECT_EQ(asked, c.asked);
    }
    SetCompletionSound({});
}

}  // namespace
}  // namespace glyph
