// The random ambience clock.
#include "audio/random_sound.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

#include <climits>
#include <string>

namespace qt {

namespace {
// Plays the first source at the start, then compares level time with `playADD` on each tick, draws
// a random source when due and moves `playADD` on. Both playing paths call this check before
// indexing, so an empty list raises a content error.
void needSources(const std::vector<Ref<AudioSource>>& aud) {
    if (aud.empty())
        throw ContentError("playRandomSound.aud is empty (it needs at least one source)");
}
} // namespace

void playRandomSound::onBegin() {
    needSources(aud);
    aud[0]->play();
}

void playRandomSound::onTick() {
    const float t = static_cast<float>(time().timeSinceLevelLoad);
    // With the defaults, draws fall at 30, 60 and 90 seconds. If one frame jumps from 29 to 95,
    // three successive ticks draw, taking `playADD` to 60, 90 and 120.
    if (t < static_cast<float>(playADD)) return;
    randomPlay();
    // Saturate rather than overflow: a level would have to run for decades to reach the limit.
    const long long next = static_cast<long long>(playADD) + ADDplay;
    playADD = static_cast<int>(next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : next);
}

// Also an action: calling it directly leaves `playADD` alone, so timed draws keep their schedule.
void playRandomSound::randomPlay() {
    needSources(aud);
    playNUM = engine().random().range(0, static_cast<int>(aud.size()));
    aud[static_cast<std::size_t>(playNUM)]->play();
}

QT_TYPE_INFO(playRandomSound)

void playRandomSound::reflect(TypeBuilder<playRandomSound>& t) {
    t.doc("Plays the first sound at start, then a random one at a steady interval");
    t.field(QT_FIELD(aud))
        .doc("The sounds to choose from (at least one)")
        .field(QT_FIELD(playNUM))
        .doc("Index of the sound chosen last")
        .field(QT_FIELD(playADD))
        .doc("Level second at which the next random sound plays")
        .field(QT_FIELD(ADDplay))
        .doc("Seconds between random sounds")
        .action("randomPlay", &playRandomSound::randomPlay);
}

} // namespace qt
