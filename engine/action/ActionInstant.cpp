/*
 * Runs execute() on the first step and returns all of dt as unused.
 */
#include "engine/action/ActionInstant.h"

namespace cw {

double ActionInstant::step(double dt) {
    if (!isDone()) {
        setDone(true);
        execute();
    }
    return dt;
}

}  // namespace cw
