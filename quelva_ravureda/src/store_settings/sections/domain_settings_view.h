#pragma once
// The pieces of the custom domain page: the row that shows one DNS record
// the merchant publishes (its type, host and value), with copy buttons.

#include "quelva_ravureda/src/store_settings/store_settings_edits.h"

#include <QWidget>

class QToolButton;

namespace ravureda {

class ClipboardService;

// The type in a small badge, then the host over the value (monospace, cut
// with an ellipsis), each with its copy button. An empty host or value
// shows "—" and its button is disabled. A copy puts the text on the
// clipboard and confirms with "Copy: <text>".
class DnsRecordTile final : public QWidget {
  Q_OBJECT

 public:
  DnsRecordTile(DnsRecord record, ClipboardService& clipboard, QWidget* parent = nullptr);

  [[nodiscard]] const DnsRecord& record() const { return record_; }
  [[nodiscard]] QToolButton* copyHostButton() const { return copyHost_; }
  [[nodiscard]] QToolButton* copyValueButton() const { return copyValue_; }

 private:
  void copy(const QString& text);

  DnsRecord record_;
  ClipboardService& clipboard_;
  QToolButton* copyHost_ = nullptr;
  QToolButton* copyValue_ = nullptr;
};

}  // namespace ravureda
