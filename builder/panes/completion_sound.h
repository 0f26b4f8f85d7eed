// The sound at the end of a long pane operation. Tests replace it to hear whether it played.
#pragma once

#include <functional>

namespace glyph {

void PlayCompletionSound();
// An empty function restores the platform's beep.
void SetCompletionSound(std::function<void()> sound);

}  // namespace glyph
