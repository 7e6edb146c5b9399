#pragma once

class QString;
class QWidget;

namespace host {

// Prints "startup-probe monotonic-ns=<steady clock now> rss-kb=<resident
// memory> cpu-ms=<user and system CPU of the process so far>" on standard
// output, saves `window` as a PNG under `pngPath` unless the path is empty,
// and quits the application. The start-up measurement
// (bench/startup_measure.py) compares the clock reading with the moment it
// started the process.
void reportStartupProbe(QWidget* window, const QString& pngPath);

}  // namespace host
