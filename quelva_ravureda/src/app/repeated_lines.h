#pragma once
// Keeps one line that the program or the toolkit writes over and over from
// filling the log. The first copies of a line are written; later ones are
// counted and held back, and the next copy after a quiet spell is written
// with a note of how many were held back. The spell starts at a minute and
// doubles up to an hour, so a warning that comes at every repaint writes
// some thirty lines in a day instead of hundreds of thousands.

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace ravureda {

class RepeatedLines {
 public:
  using Clock = std::chrono::steady_clock;

  struct Verdict {
    bool write = true;
    // Lines to write before this one: what was held back of it, or of a line
    // let go to make room.
    QStringList notes;
  };

  static constexpr int kFreeCopies = 3;
  static constexpr std::chrono::minutes kFirstSpell{1};
  static constexpr std::chrono::minutes kLongestSpell{60};
  static constexpr qsizetype kLinesKept = 256;

  [[nodiscard]] Verdict see(const QString& line, Clock::time_point now);

 private:
  struct Seen {
    std::int64_t copies = 0;
    std::int64_t heldBack = 0;
    Clock::time_point lastWritten;
    Clock::time_point lastSeen;
    Clock::duration spell = kFirstSpell;
  };

  [[nodiscard]] static QString heldBackNote(const QString& line, std::int64_t times);
  void makeRoom(Verdict& verdict);

  QHash<QString, Seen> lines_;
};

}  // namespace ravureda
