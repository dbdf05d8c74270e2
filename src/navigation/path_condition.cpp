// Field tables of the path-condition records.
#include "navigation/path_condition.hpp"

#include "navigation/walkable.hpp"

namespace qt {

void Condition::reflect(TypeBuilder<Condition>& t) {
    t.field("conditionObject", &Condition::conditionObject)
        .field("eulerAngle", &Condition::eulerAngle);
}

void SinglePath::reflect(TypeBuilder<SinglePath>& t) {
    t.field("block", &SinglePath::block).field("index", &SinglePath::index);
}

void PathCondition::reflect(TypeBuilder<PathCondition>& t) {
    t.field("pathConditionName", &PathCondition::pathConditionName)
        .field("conditions", &PathCondition::conditions)
        .field("paths", &PathCondition::paths);
}

} // namespace qt
