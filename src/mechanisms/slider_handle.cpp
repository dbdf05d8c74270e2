// The slider handles' shared per-frame sound look-up and press.
#include "mechanisms/slider_handle.hpp"

#include "mechanisms/slide_step.hpp"

namespace qt {

void SliderHandle::onTick() {
    slide::findSounds(engine(), aud, aud2);
}

void SliderHandle::onPress() {
    isMoving = false;
}

} // namespace qt
