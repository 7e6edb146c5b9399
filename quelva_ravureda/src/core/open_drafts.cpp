#include "quelva_ravureda/src/core/open_drafts.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QAbstractSlider>
#include <QChildEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ravureda {
namespace {

// The watch of watchEdits.
class DraftEditWatch final : public QObject {
 public:
  DraftEditWatch(QWidget* root, std::function<void()> edited)
      : QObject(root), mark_("draftEditWatch" + QByteArray::number(quintptr(this), 16)), edited_(std::move(edited)) {
    watch(root);
  }

  // A control of the program's own was edited under the root (markEdited).
  void controlEdited() { edited_(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
      // Watched on the next turn, once the child is whole.
      QPointer<QObject> child(static_cast<QChildEvent*>(event)->child());
      QTimer::singleShot(0, this, [this, child] {
        if (auto* widget = qobject_cast<QWidget*>(child.data())) watch(widget);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void watch(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
      // Marked by each watch: a field may lie under two (a form in a panel).
      if (widget->property(mark_.constData()).toBool()) continue;
      widget->setProperty(mark_.constData(), true);
      widget->installEventFilter(this);
      const auto edited = [this] { edited_(); };
      // Text set while the field has no focus is the program's.
      const auto typed = [this, widget] {
        if (widget->hasFocus()) edited_();
      };
      if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        connect(line, &QLineEdit::textEdited, this, edited);
      } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        connect(text, &QTextEdit::textChanged, this, typed);
      } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(plain, &QPlainTextEdit::textChanged, this, typed);
      } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::activated, this, edited);
      } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Only a choice: Save, Cancel and a field's own actions are not edits.
        if (button->isCheckable()) connect(button, &QAbstractButton::clicked, this, edited);
      } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        connect(spin, &QSpinBox::valueChanged, this, typed);
      } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(widget)) {
        connect(decimal, &QDoubleSpinBox::valueChanged, this, typed);
      } else if (auto* date = qobject_cast<QDateTimeEdit*>(widget)) {
        connect(date, &QDateTimeEdit::dateTimeChanged, this, typed);
      } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        connect(slider, &QAbstractSlider::actionTriggered, this, edited);
      }
    }
  }

  const QByteArray mark_;
  std::function<void()> edited_;
};

}  // namespace

void watchEdits(QWidget* root, std::function<void()> edited) { new DraftEditWatch(root, std::move(edited)); }

void markEdited(QWidget* control) {
  // Each watch is a child of the root it watches: the ones around the
  // control are children of the control or of one of its parents.
  for (QWidget* at = control; at != nullptr; at = at->parentWidget()) {
    const QObjectList children = at->children();
    for (QObject* child : children) {
      if (auto* watch = dynamic_cast<DraftEditWatch*>(child)) watch->controlEdited();
    }
  }
}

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

void OpenDrafts::watch(QWidget* editor, QWidget* inputs, Describe describe) {
  for (Watched& w : watched_) {
    if (w.editor != editor) continue;
    // Watched already (a dialog's base watches it): named anew.
    w.describe = std::move(describe);
    return;
  }
  watched_.removeIf([](const Watched& w) { return w.editor.isNull(); });
  watched_.append({editor, std::move(describe)});
  QPointer<QWidget> guarded(editor);
  watchEdits(inputs, [this, guarded] {
    if (guarded) edited(guarded.data());
  });
}

void OpenDrafts::unwatch(QWidget* editor) {
  const bool held = std::any_of(watched_.begin(), watched_.end(), [editor](const Watched& w) { return w.editor == editor; });
  watched_.removeIf([editor](const Watched& w) { return w.editor.isNull() || w.editor == editor; });
  if (held) remove(editor);
}

void OpenDrafts::edited(QWidget* editor) {
  const bool watchedNow = std::any_of(watched_.begin(), watched_.end(), [editor](const Watched& w) { return w.editor == editor; });
  if (!watchedNow) return;
  for (const Entry& entry : entries_)
    if (entry.editor == editor) return;
  add(editor, [this, editor] { return watchedLine(editor); });
}

QString OpenDrafts::watchedLine(QWidget* editor) const {
  // An editor inside answers for what lies inside it.
  for (const Entry& entry : entries_) {
    auto* inside = qobject_cast<QWidget*>(entry.editor.data());
    if (inside && inside != editor && editor->isAncestorOf(inside)) return QString();
  }
  for (const Watched& w : watched_)
    if (w.editor == editor && w.describe) return w.describe();
  return QString();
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
