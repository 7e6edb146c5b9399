/*
 * Captures the lines mainLog and mainLogError send to the log sink and compares them whole,
 * including their order.
 */
#include "quelva_ravureda/src/app/main_log.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The sink holds this, so the object must stay in place while it listens; the destructor detaches
// it before lines is destroyed.
struct CapturedLines {
  QStringList lines;
  CapturedLines() {
    ravureda::setLogSink([this](const QString& line) { lines << line; });
  }
  ~CapturedLines() { ravureda::setLogSink({}); }
};

}  // namespace

TEST(MainLog, PadsStepNumbersToThreeDigits) {
  CapturedLines out;
  ravureda::mainLog(0, QStringLiteral("main() 0 level"));
  ravureda::mainLog(7, QStringLiteral("before initFirebaseServices()"));
  ravureda::mainLog(22, QStringLiteral("App.build()"));
  ravureda::mainLog(1234, QStringLiteral("x"));
  EXPECT_EQ(out.lines, (QStringList{"[M-000] main() 0 level", "[M-007] before initFirebaseServices()",
                                    "[M-022] App.build()", "[M-1234] x"}));
}

TEST(MainLog, ErrorLinesDependOnTheStackTrace) {
  struct Row {
    const char* name;
    std::optional<QString> stack;
    QStringList expected;
  };
  // The trace's first line is trimmed for "at:", while "stack:" repeats the trace untrimmed and is
  // expected just for the two-line one. An empty trace still gives an "at:" line, unlike nullopt.
  const Row rows[] = {
      {"no trace", std::nullopt, {"[ERROR] boom"}},
      {"one line", QStringLiteral("  at f (a.cpp:1)  "), {"[ERROR] boom", "[ERROR] at: at f (a.cpp:1)"}},
      {"two lines",
       QStringLiteral(" f()\ng()"),
       {"[ERROR] boom", "[ERROR] at: f()", "[ERROR] stack:\n f()\ng()"}},
      {"empty trace", QString(), {"[ERROR] boom", "[ERROR] at: "}},
  };
  for (const Row& row : rows) {
    CapturedLines out;
    ravureda::mainLogError(QStringLiteral("boom"), row.stack);
    EXPECT_EQ(out.lines, row.expected) << row.name;
  }
}
