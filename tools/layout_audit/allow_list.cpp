/*
 * Loads a tab-separated file of globs and looks audit findings up in it. read() compiles the
 * fields of each entry through globPattern() and keeps the entries in file order, which
 * reasonFor() then walks. One malformed line ends the load with an exception, so a partly read
 * list is never returned.
 */
#include "tools/layout_audit/allow_list.h"

#include "tools/layout_audit/audit_checks.h"

#include <QFile>

#include <stdexcept>

namespace layout_audit {

// Wildcards are split off before the rest is escaped: "a.b?*" becomes "a\.b." then ".*". An empty
// glob matches only empty text.
QRegularExpression globPattern(const QString& glob) {
  QStringList parts;
  for (const QString& part : glob.split(u'*')) {
    QStringList letters;
    for (const QString& piece : part.split(u'?')) letters.append(QRegularExpression::escape(piece));
    parts.append(letters.join(u'.'));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))));
}

AllowList AllowList::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw std::runtime_error(("cannot read the allow-list " + path).toStdString());
  static const QRegularExpression reasonForm(QStringLiteral("^design: \".+\"$"));
  AllowList list;
  int number = 0;
  while (!file.atEnd()) {
    // Counted before blank and # lines are skipped, so the number in an error is the line's place
    // in the file.
    ++number;
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const QStringList fields = line.split(u'\t');
    const auto fail = [&](const char* why) {
      throw std::runtime_error(QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(QString::fromLatin1(why)).toStdString());
    };
    if (fields.size() != 6 && fields.size() != 7) fail("wants six or seven fields separated by tabs");
    const QString& reason = fields.last();
    // The form demands a non-empty quotation, so an empty result from reasonFor() can only mean no
    // match.
    if (!reasonForm.match(reason).hasMatch()) fail("the reason must quote the design's sentence that sets it");
    // With six fields, fields[5] is already the reason, so the detail falls back to "*".
    list.entries_.push_back({globPattern(fields[0]), globPattern(fields[1]), globPattern(fields[2]),
                             globPattern(fields[3]), globPattern(fields[4]),
                             globPattern(fields.size() == 7 ? fields[5] : QStringLiteral("*")), reason});
  }
  return list;
}

QString AllowList::reasonFor(const AuditFinding& finding) const {
  for (const Entry& entry : entries_) {
    if (entry.kind.match(finding.kind).hasMatch() && entry.route.match(finding.route).hasMatch() &&
        entry.language.match(finding.language).hasMatch() && entry.widget.match(finding.widget).hasMatch() &&
        entry.text.match(finding.text).hasMatch() && entry.detail.match(finding.detail).hasMatch())
      return entry.reason;
  }
  return {};
}

}  // namespace layout_audit
