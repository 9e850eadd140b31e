#pragma once

namespace stage {

/// Under callgrind, counts the instructions of a stretch of code and writes them out as a figure of its own, which
/// bench/instructions reads: the same count on any machine, however loaded. Elsewhere it does nothing.
///
/// Run callgrind with --collect-atstart=no: only what runs inside a Count is counted.
class Instructions {
public:
    /// Whether the process runs under valgrind.
    static bool Counting();
    /// Counts what `run` executes, written out as "`figure` `what`: `calls` calls", so that bench/instructions can
    /// give it per call; figures whose `what` differ are compared, the first against the others, with `target` the
    /// greatest ratio that the benchmark allows.
    template <class Run>
    static void Count(const char* figure, const char* what, int calls, double target, Run&& run) {
        _Begin();
        run();
        _End(figure, what, calls, target);
    }

private:
    static void _Begin();
    static void _End(const char* figure, const char* what, int calls, double target);
};

}  // namespace stage
