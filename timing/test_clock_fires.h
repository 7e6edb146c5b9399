#pragma once
// A look at the timers a TestClock fires, for tests that must see that
// nothing runs (a hidden screen, say): the observer is told of each timer
// just before it runs, with the object it was started for (null for none).
// One observer for the process; an empty one stops the telling.

#include <functional>

class QObject;

namespace timing {

void setTestClockFireObserver(std::function<void(QObject* context)> observer);

}  // namespace timing
