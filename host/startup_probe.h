#pragma once

namespace host {

// Prints "startup-probe monotonic-ns=<steady clock now> rss-kb=<resident
// memory>" on standard output and quits the application. The start-up
// measurement (bench/startup_measure.py) compares the clock reading with the
// moment it started the process.
void reportStartupProbe();

}  // namespace host
