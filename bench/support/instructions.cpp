/*
 * Brackets a run with callgrind requests: _Begin zeroes the counts and toggles collection on, and
 * _End toggles it off before formatting the dump's name, keeping that work uncounted.
 */
#include "support/instructions.h"

#include <valgrind/callgrind.h>

#include <fmt/format.h>

namespace stage {

bool Instructions::Counting() {
    return RUNNING_ON_VALGRIND != 0;
}

void Instructions::_Begin() {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
}

void Instructions::_End(const char* figure, const char* what, int calls, double target) {
    CALLGRIND_TOGGLE_COLLECT;
    const std::string name = fmt::format("{}|{}|{}|{}", figure, what, calls, target);
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

}  // namespace stage
