// Field tables of the path-condition records.
#include "navigation/path_condition.hpp"

#include "navigation/walkable.hpp"
#include "platform/reflect.hpp"

namespace qt {

void Condition::reflect(TypeBuilder<Condition>& t) {
    t.field(QT_FIELD(conditionObject)).field(QT_FIELD(eulerAngle));
}

void SinglePath::reflect(TypeBuilder<SinglePath>& t) {
    t.field(QT_FIELD(block)).field(QT_FIELD(index));
}

void PathCondition::reflect(TypeBuilder<PathCondition>& t) {
    // With no conditions listed, GameManager counts 0 of 0 as holding, so these paths are set open
    // every frame; pathConditionName plays no part in that test.
    t.field(QT_FIELD(pathConditionName)).field(QT_FIELD(conditions)).field(QT_FIELD(paths));
}

} // namespace qt
