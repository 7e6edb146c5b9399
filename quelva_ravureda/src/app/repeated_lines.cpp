/*
 * Decides for each line, from its own history, whether it is written now or only counted. The
 * caller supplies the time and writes the notes of the verdict before the line.
 */
#include "quelva_ravureda/src/app/repeated_lines.h"

#include <algorithm>

namespace ravureda {

RepeatedLines::Verdict RepeatedLines::see(const QString& line, Clock::time_point now) {
  Verdict verdict;
  auto found = lines_.find(line);
  if (found == lines_.end()) {
    if (lines_.size() >= kLinesKept) makeRoom(verdict);
    // A line that was dropped and comes back starts afresh, with its free copies and the first
    // spell.
    found = lines_.insert(line, Seen{});
  }
  Seen& seen = found.value();
  seen.lastSeen = now;
  ++seen.copies;
  if (seen.copies <= kFreeCopies) {
    seen.lastWritten = now;
    return verdict;
  }
  // With three copies at 0 s, a fourth at 30 s is held back. A fifth at 61 s is written with a
  // note of 1, and the spell becomes two minutes.
  if (now - seen.lastWritten < seen.spell) {
    ++seen.heldBack;
    verdict.write = false;
    return verdict;
  }
  if (seen.heldBack > 0) verdict.notes.append(heldBackNote(line, seen.heldBack));
  seen.heldBack = 0;
  seen.lastWritten = now;
  // The spells run 1, 2, 4, 8, 16, 32 and then 60 minutes, as 64 is cut to the limit.
  seen.spell = std::min<Clock::duration>(seen.spell * 2, kLongestSpell);
  return verdict;
}

QString RepeatedLines::heldBackNote(const QString& line, std::int64_t times) {
  constexpr int kQuoted = 120;
  const QString quoted = line.size() > kQuoted ? line.left(kQuoted) + QStringLiteral("…") : line;
  return QStringLiteral("(%1 more copies of this line were left out of the log: %2)").arg(times).arg(quoted);
}

void RepeatedLines::makeRoom(Verdict& verdict) {
  // The line seen longest ago goes; what it held back is said first.
  auto oldest = lines_.begin();
  for (auto it = lines_.begin(); it != lines_.end(); ++it)
    if (it.value().lastSeen < oldest.value().lastSeen) oldest = it;
  if (oldest.value().heldBack > 0) verdict.notes.append(heldBackNote(oldest.key(), oldest.value().heldBack));
  lines_.erase(oldest);
}

}  // namespace ravureda
