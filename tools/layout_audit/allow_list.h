#pragma once
// The findings the layout audit lets stand: those the product's design sets
// so on purpose. One line each, tab separated: kind, route, language, widget,
// text and, when given, the detail (a contrast's colours; each may hold * for
// any characters and ? for one), then the reason: the design's sentence that sets it,
// quoted (design: "...").

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace layout_audit {

struct AuditFinding;

// `glob` as a pattern of the whole text: * stands for any characters, ? for
// one, the rest for itself.
[[nodiscard]] QRegularExpression globPattern(const QString& glob);

class AllowList {
 public:
  // Reads the file; throws std::runtime_error naming the line that is not
  // in the form above.
  static AllowList read(const QString& path);

  // The reason of the first line that lets `finding` stand; empty when none.
  [[nodiscard]] QString reasonFor(const AuditFinding& finding) const;
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    QRegularExpression kind, route, language, widget, text, detail;
    QString reason;
  };
  std::vector<Entry> entries_;
};

}  // namespace layout_audit
