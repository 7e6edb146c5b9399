#include "quelva_ravureda/src/core/open_drafts.h"

#include <utility>

namespace ravureda {

OpenDrafts& OpenDrafts::instance() {
  static OpenDrafts drafts;
  return drafts;
}

void OpenDrafts::add(QObject* editor, Describe describe) {
  for (Entry& entry : entries_) {
    if (entry.editor == editor) {
      entry.describe = std::move(describe);
      return;
    }
  }
  entries_.append({editor, std::move(describe)});
  // A destroyed editor holds nothing; its entry goes at once, so that an
  // editor made later at the same address is not taken for it.
  QObject::connect(editor, &QObject::destroyed, editor, [this, editor] { remove(editor); });
}

void OpenDrafts::remove(QObject* editor) {
  entries_.removeIf([editor](const Entry& entry) { return entry.editor.isNull() || entry.editor == editor; });
}

QStringList OpenDrafts::lost() const {
  QStringList lines;
  for (const Entry& entry : entries_) {
    if (entry.editor.isNull() || !entry.describe) continue;
    const QString line = entry.describe();
    if (!line.isEmpty()) lines.append(line);
  }
  return lines;
}

QObject* OpenDrafts::firstHolding() const {
  for (const Entry& entry : entries_) {
    if (entry.editor.isNull() || !entry.describe) continue;
    if (!entry.describe().isEmpty()) return entry.editor.data();
  }
  return nullptr;
}

DraftHolder::DraftHolder(QObject* self) : self_(self) {
  // Asked only once the editor is whole: never during its construction.
  OpenDrafts::instance().add(self, [this] { return unsavedDraft(); });
}

// Before the editor's own members go, while this object still answers.
DraftHolder::~DraftHolder() { OpenDrafts::instance().remove(self_); }

}  // namespace ravureda
