// Test: a level's one-off environment-lighting refresh when it begins.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class Test final : public Behaviour {
    QT_COMPONENT(Test)
    void onBegin() override;
    static void reflect(TypeBuilder<Test>& t);
};

} // namespace qt
