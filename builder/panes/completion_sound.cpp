/*
 * Plays a sound to tell the user that an operation is complete, trying one source after another.
 * PlayCompletionSound asks Play for the main event, then for the fallback event, and beeps if both
 * fail. Play uses the player set by SetCompletionSound, or the desktop's sounds while none is set.
 */
#include "completion_sound.h"

#include <QApplication>

#ifdef GLYPH_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace glyph {
namespace {

#ifdef GLYPH_HAVE_CANBERRA
// One context for the whole run, opened at the first sound; null when no sound server
// answers, which leaves the bell.
ca_context* SoundContext() {
    // The initializer runs once, so a failure is remembered too: later sounds get null without
    // another attempt.
    static ca_context* const context = [] {
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Glyphary", CA_PROP_APPLICATION_ID,
                                "org.tallowmere.Glyphary", CA_PROP_APPLICATION_ICON_NAME,
                                "glyphary", nullptr);
        if (ca_context_open(made) != CA_SUCCESS) {
            ca_context_destroy(made);
            return static_cast<ca_context*>(nullptr);
        }
        return made;
    }();
    return context;
}

bool PlayDesktopEvent(const std::string& eventId) {
    // True means that the library accepted the request; the call does not wait for the sound to
    // end.
    ca_context* context = SoundContext();
    return context &&
           ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId.c_str(), CA_PROP_EVENT_DESCRIPTION,
                           "Operation complete", nullptr) == CA_SUCCESS;
}
#else
bool PlayDesktopEvent(const std::string&) { return false; }
#endif

EventSoundPlayer& Player() {
    static EventSoundPlayer player;
    return player;
}

bool Play(const std::string& eventId) {
    // When a set player returns false, the desktop is not tried for that event.
    return Player() ? Player()(eventId) : PlayDesktopEvent(eventId);
}

}  // namespace

void PlayCompletionSound() {
    if (Play(kCompletionEvent) || Play(kCompletionFallbackEvent)) return;
    QApplication::beep();
}

void SetCompletionSound(EventSoundPlayer player) { Player() = std::move(player); }

}  // namespace glyph
