#include "quelva_ravureda/src/app/application.h"
#include "quelva_ravureda/src/app/repeated_lines.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>


using namespace std::chrono_literals;
using ravureda::RepeatedLines;

namespace {

// Which copies of one line, seen at these moments, are written, and what
// each written one is preceded by.
struct Copy {
  RepeatedLines::Clock::duration at;
  bool written;
  qsizetype heldBackBefore;  // 0: no note
};

}  // namespace

TEST(RepeatedLines, WritesTheFirstCopiesThenOneAfterEachLongerQuietSpell) {
  const std::vector<Copy> copies = {
      {0s, true, 0},       {1ms, true, 0},  {2ms, true, 0},     // the free copies
      {3ms, false, 0},     {30s, false, 0},                       // held back
      {62s, true, 2},                                             // a minute on: written, with the count
      {63s, false, 0},     {150s, false, 0},                      // the next spell is two minutes
      {183s, true, 2},                                            // ... and the one after four
      {184s, false, 0},    {424s, true, 1},
  };
  RepeatedLines lines;
  const auto start = RepeatedLines::Clock::time_point{} + 1h;
  for (const Copy& copy : copies) {
    const RepeatedLines::Verdict verdict = lines.see(QStringLiteral("the same warning"), start + copy.at);
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(copy.at).count();
    EXPECT_EQ(verdict.write, copy.written) << at << " ms";
    if (copy.heldBackBefore == 0) {
      EXPECT_TRUE(verdict.notes.isEmpty()) << at << " ms";
    } else {
      ASSERT_EQ(verdict.notes.size(), 1) << at << " ms";
      EXPECT_TRUE(verdict.notes.front().startsWith(QStringLiteral("(%1 more copies").arg(copy.heldBackBefore)))
          << verdict.notes.front().toStdString();
      EXPECT_TRUE(verdict.notes.front().contains(QStringLiteral("the same warning")));
    }
  }
}

TEST(RepeatedLines, ADayOfAWarningAtEveryRepaintWritesAFewDozenLines) {
  RepeatedLines lines;
  const auto start = RepeatedLines::Clock::time_point{} + 1h;
  int written = 0;
  // Ten a second for a whole day.
  for (auto at = 0ms; at < 24h; at += 100ms) written += lines.see(QStringLiteral("Failed to compute bearings"), start + at).write;
  EXPECT_LE(written, 40);
  EXPECT_GE(written, RepeatedLines::kFreeCopies + 1);
}

TEST(RepeatedLines, LinesAreKeptApartAndTheOldestGoesWithItsCount) {
  RepeatedLines lines;
  const auto start = RepeatedLines::Clock::time_point{} + 1h;
  // Two lines interleaved: each gets its own free copies.
  int a = 0;
  int b = 0;
  for (int i = 0; i < 50; ++i) {
    a += lines.see(QStringLiteral("a"), start + i * 1ms).write;
    b += lines.see(QStringLiteral("b"), start + i * 1ms).write;
  }
  EXPECT_EQ(a, RepeatedLines::kFreeCopies);
  EXPECT_EQ(b, RepeatedLines::kFreeCopies);
  // Filling the memory lets "a" (seen as long ago as "b", but first) go, and
  // the 47 copies it held back are said as it goes.
  QStringList notes;
  for (qsizetype i = 0; i < RepeatedLines::kLinesKept; ++i) {
    const auto verdict = lines.see(QStringLiteral("other %1").arg(i), start + 1s + i * 1ms);
    EXPECT_TRUE(verdict.write);
    notes += verdict.notes;
  }
  ASSERT_EQ(notes.size(), 2);
  EXPECT_TRUE(notes[0].startsWith(QStringLiteral("(47 more copies")));
  EXPECT_TRUE(notes[1].startsWith(QStringLiteral("(47 more copies")));
  // A line let go starts again with its free copies.
  EXPECT_TRUE(lines.see(QStringLiteral("a"), start + 2s).write);
}

// A warning that comes at every layout of a text (a font asked for a size it
// cannot take, say) is let through a few times by the program's handler; the
// bearings notice of the Arabic face says nothing and is not written at all.
TEST(RepeatedLines, TheProgramsHandlerHoldsBackAWarningThatComesAtEveryLayout) {
  test_support::LogCapture capture;
  ravureda::Application::installToolkitErrorHandler();
  for (int i = 0; i < 1000; ++i) {
    qWarning("QFont::setPointSizeF: Point size <= 0 (-0.850000), must be greater than 0");
    qWarning() << "Failed to compute left/right minimum bearings for" << "Noto Sans Arabic";
  }
  qWarning("an unrelated warning");
  qCritical("a failure");
  qCritical("a failure");
  const QStringList texts = capture.texts();
  EXPECT_EQ(texts.filter(QStringLiteral("Point size <= 0")).size(), RepeatedLines::kFreeCopies);
  EXPECT_TRUE(texts.filter(QStringLiteral("minimum bearings")).isEmpty());
  EXPECT_EQ(texts.filter(QStringLiteral("an unrelated warning")).size(), 1);
  EXPECT_EQ(texts.filter(QStringLiteral("a failure")).size(), 2);
}
