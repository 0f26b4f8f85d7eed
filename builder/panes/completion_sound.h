// The sound at the end of a long pane operation: the desktop's "complete" event sound
// (else its "dialog-information"), the bell where the desktop plays no event sounds.
// Tests replace the event player to hear which events were asked for.
#pragma once

#include <functional>
#include <string>

namespace glyph {

inline constexpr const char* kCompletionEvent = "complete";
inline constexpr const char* kCompletionFallbackEvent = "dialog-information";

// Plays one event of the freedesktop sound theme by its id; false when it could not.
using EventSoundPlayer = std::function<bool(const std::string& eventId)>;

void PlayCompletionSound();
// An empty function restores the desktop's player.
void SetCompletionSound(EventSoundPlayer player);

}  // namespace glyph
