#pragma once
// The widgets of a list of records, kept by record id across redraws, so
// that a change to one record touches only its own widget.
//
// Rule: `reconcile` walks the records in the order they are shown and gives
// back one widget for each, in that order. A record whose id was drawn
// before with an equal stamp keeps its widget, the same object; a record new
// or whose stamp differs gets one built by `make` (the old one goes); the
// widgets of ids no longer listed go. The stamp is everything the widget
// shows of its record and around it (the record itself, whether it is the
// default, the language...): what is not in the stamp must be kept current
// on the widget by its owner. Gone widgets leave their parent (and so its
// layout) at once and are deleted later, as one may be sending the signal
// that caused the redraw. A list of records keeps them through WindowedRows
// (windowed_rows.h), which asks them for the records in sight and places
// them; no page holds its own.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

namespace ravureda {

// A stamp's part for a record held shared (as the lists' records are): the
// same record is equal at once, another one by its fields.
template <typename T>
struct SharedRecordStamp {
  std::shared_ptr<const T> record;
  bool operator==(const SharedRecordStamp& other) const {
    return record == other.record || (record && other.record && *record == *other.record);
  }
};

template <typename Stamp>
class KeyedWidgets {
 public:
  KeyedWidgets() = default;
  KeyedWidgets(const KeyedWidgets&) = delete;
  KeyedWidgets& operator=(const KeyedWidgets&) = delete;
  ~KeyedWidgets() = default;  // the widgets belong to their parents

  // `keyOf(record)` its id, `stampOf(record)` its stamp, `make(record)` a
  // new widget for it.
  template <typename Range, typename KeyOf, typename StampOf, typename Make>
  QList<QWidget*> reconcile(const Range& records, KeyOf&& keyOf, StampOf&& stampOf, Make&& make) {
    QHash<QString, Entry> kept;
    QList<QWidget*> shown;
    for (const auto& record : records) {
      const QString key = keyOf(record);
      if (kept.contains(key)) continue;  // an id listed twice is drawn once
      Stamp stamp = stampOf(record);
      QWidget* widget = nullptr;
      auto found = entries_.find(key);
      if (found != entries_.end() && found->widget && found->stamp == stamp) {
        widget = found->widget;
        kept.insert(key, std::move(*found));
        entries_.erase(found);
      } else {
        widget = make(record);
        kept.insert(key, Entry{std::move(stamp), widget});
        ++built_;
      }
      shown.append(widget);
    }
    dropAll();
    entries_ = std::move(kept);
    return shown;
  }

  // Every widget goes, as on a redraw without the list.
  void clear() { dropAll(); }
  // How many widgets `make` has built so far.
  [[nodiscard]] qint64 built() const { return built_; }

 private:
  struct Entry {
    Stamp stamp;
    QPointer<QWidget> widget;
  };
  void dropAll() {
    for (const Entry& entry : std::as_const(entries_))
      if (entry.widget) {
        entry.widget->hide();
        entry.widget->setParent(nullptr);
        entry.widget->deleteLater();
      }
    entries_.clear();
  }

  QHash<QString, Entry> entries_;
  qint64 built_ = 0;
};

}  // namespace ravureda
