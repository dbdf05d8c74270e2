// ScaleUpDown: one height step per key press, with look-ahead limits on scale and height.
#include "mechanisms/scale_up_down.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

namespace {

// A look-ahead limit test: `tested + step` is checked against the lower limit first, and a test
// that fires lands exactly on its limit; otherwise the value steps on from `from`.
float stepWithin(float tested, float from, float step, float lo, float hi) {
    if (tested + step <= lo) return lo;
    if (tested + step >= hi) return hi;
    return from + step;
}

} // namespace

QT_TYPE_INFO(ScaleUpDown)

void ScaleUpDown::reflect(TypeBuilder<ScaleUpDown>& t) {
    t.doc("Grows or shrinks a part one unit at a time with the up and down arrows, its bottom kept "
          "in place");
    t.field(QT_FIELD(piv))
        .doc("The part that grows and shrinks")
        .field(QT_FIELD(min))
        .doc("Lowest world y of the part's position")
        .field(QT_FIELD(mins))
        .doc("Smallest y scale")
        .field(QT_FIELD(max))
        .doc("Highest world y of the part's position")
        .field(QT_FIELD(maxs))
        .doc("Largest y scale")
        .field(QT_FIELD(temp))
        .doc("Working copy of the world position")
        .field(QT_FIELD(temp2))
        .doc("Working copy of the local scale")
        .action("ScaleUp", &ScaleUpDown::ScaleUp)
        .action("ScaleDown", &ScaleUpDown::ScaleDown)
        .gesture(gesture::key("Up"))
        .gesture(gesture::key("Down"));
}

void ScaleUpDown::onTick() {
    if (input().keyDown("Up")) ScaleUp();
    if (input().keyDown("Down")) ScaleDown();
}

void ScaleUpDown::ScaleUp() {
    scaleStep(1.0f);
}
void ScaleUpDown::ScaleDown() {
    scaleStep(-1.0f);
}

void ScaleUpDown::scaleStep(float dir) {
    Transform& part = *piv;
    temp = part.position();
    temp2 = part.localScale();
    part.translate(Vec3(0.0f, 0.5f * dir, 0.0f), Space::Self);
    part.setLocalScale(part.localScale() + Vec3(0.0f, dir, 0.0f));

    // Both tests look ahead: the tested value already holds this step, and the step is added
    // once more. Lower limit first; a firing test lands exactly on the limit.
    const float newScale = stepWithin(part.localScale().y, temp2.y, dir, mins, maxs);
    temp2.y = newScale;
    part.setLocalScale(Vec3(temp2.x, newScale, temp2.z));

    const float newHeight = stepWithin(part.position().y, temp.y, 0.5f * dir, min, max);
    temp.y = newHeight;
    part.setPosition(Vec3(temp.x, newHeight, temp.z));
}

} // namespace qt
