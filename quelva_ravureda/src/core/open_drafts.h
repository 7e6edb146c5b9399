#pragma once
// What the merchant has typed or chosen and not saved, in every open editor
// (a page, a sheet, a form dialog): each editor names its draft while it
// holds one, so that quitting can ask about all of them at once instead of
// losing what an editor the window's close never reaches holds.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace ravureda {

class OpenDrafts final {
 public:
  // What would be lost now, in the current language; empty while nothing is.
  using Describe = std::function<QString()>;

  static OpenDrafts& instance();

  // `editor` answers with `describe` until it is destroyed or withdraws;
  // a second call replaces its answer.
  void add(QObject* editor, Describe describe);
  void remove(QObject* editor);

  // One line per editor that holds a draft now, in the order they opened.
  [[nodiscard]] QStringList lost() const;

 private:
  struct Entry {
    QPointer<QObject> editor;
    Describe describe;
  };
  QList<Entry> entries_;
};

}  // namespace ravureda
