#pragma once
// The parts every carrier dispatch form is built from, on top of FormShell:
// the server's validation reply (one card at the top, each field's own
// message under it with a red border), text fields whose checks run as the
// merchant types once the field has changed and again on Save, the wilaya
// and commune pickers, the drop-down, switch and three-state rows and the
// loading box. The parts draw what they are given and report the
// merchant's choices; the dialog's holder keeps the request.
//
// A field that waits for a reply (a picker's entries, the pickup centres)
// shows its loading box in its own place, through DispatchLoadingPlace: the
// place is as tall as the taller of the field and the box whichever shows,
// so that the reply landing moves nothing around it, above all nothing
// above a switch the merchant is turning meanwhile. No form shows a loading
// box in a row of its own beside the field it stands for: the box is made
// by the place alone.
//
// The parts word their own texts when drawn, so that a form built from them
// follows a change of language without being built again (its fields keep
// what the merchant typed, picked and ticked). Every caption, hint,
// placeholder, title and subtitle is given as a FormText: a table's text as
// a function, asked for again on every change (onLanguageChange), or a fixed
// text (data), set once, so that a caller who words a part itself keeps its
// words. A field's own message is kept as the check that failed and worded
// again on a change; a drop-down keeps its choice by its value. A form that
// words a text itself in its render binds that render the same way; no form
// keeps a table's text worded once.

#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <qcorotask.h>

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QStackedLayout;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QVBoxLayout;

namespace ravureda {

class DispatchLoadingPlace;

class FormKey;
class MenuController;

// Which fields a carrier's form shows: all of its single send's, or the
// customer, place and amount that the edit of a bulk row corrects (its
// pickers required).
enum class DispatchFormScope { send, edit };

// The server's last validation reply as a form shows it. Changing it
// redraws the card and every field's server message.
class DispatchForm final : public QObject {
  Q_OBJECT

 public:
  explicit DispatchForm(FormKey& key, QObject* parent = nullptr);

  [[nodiscard]] FormKey& key() const { return *key_; }
  [[nodiscard]] const std::optional<LaravelValidationError>& serverError() const { return serverError_; }
  void setServerError(std::optional<LaravelValidationError> error);

  [[nodiscard]] bool hasFieldError(const QString& field) const;
  [[nodiscard]] std::optional<QString> fieldError(const QString& field) const;

 signals:
  void serverErrorChanged();

 private:
  FormKey* key_;
  std::optional<LaravelValidationError> serverError_;
};

// The red card of a reply: its message as the title and, per field key in
// the reply's order, "• " and the key's messages joined by ", ". At most
// `maxFields` field lines when given.
[[nodiscard]] QWidget* dispatchErrorCard(const LaravelValidationError& error,
                                         std::optional<int> maxFields = std::nullopt);

// Where the card of the form's current reply stands; empty without one.
class DispatchErrorSlot final : public QWidget {
  Q_OBJECT

 public:
  explicit DispatchErrorSlot(DispatchForm& form, QWidget* parent = nullptr);
  // The card shown now; null without a reply.
  [[nodiscard]] QWidget* card() const { return card_; }

 private:
  void render();

  DispatchForm& form_;
  QVBoxLayout* column_;
  QWidget* card_ = nullptr;
};

// When a field's checks run: as typed (from its first change) and on Save,
// on Save only, or from the start (a menu that shows its message while
// nothing is chosen, before any change) and on Save.
enum class CheckTiming { typing, onSave, always };

struct DispatchFieldOptions {
  FormText label;
  FormText hint;
  // The request key whose server messages the field shows; none: no key.
  QString serverKey;
  QList<FieldCheck> checks;
  CheckTiming timing = CheckTiming::typing;
  // More than one: a multi-line box of that many lines.
  int lines = 1;
  bool numeric = false;
  QString initial;
  // The checks apply only while this says so (a field shown only for some
  // requests); always when absent.
  std::function<bool()> active;
  // Typing stops at this many characters, shown by a counter; none: no stop.
  int maxTyped = 0;
};

class DispatchTextField final : public QWidget {
  Q_OBJECT

 public:
  DispatchTextField(DispatchForm& form, DispatchFieldOptions options, QWidget* parent = nullptr);

  [[nodiscard]] QString text() const;
  // Types `text` as the merchant would (the checks run when they do).
  void typeText(const QString& text);
  // The message under the field: its own check's, else the server's.
  [[nodiscard]] QString message() const;
  [[nodiscard]] bool showsErrorBorder() const { return errorBorder_; }
  [[nodiscard]] QWidget* input() const;

 signals:
  void edited(const QString& text);

 private:
  void onChanged();
  bool runChecks();
  void render();

  DispatchForm& form_;
  DispatchFieldOptions options_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* box_ = nullptr;
  QLabel* message_;
  QLabel* counter_ = nullptr;
  std::optional<QString> ownMessage_;
  bool changed_ = false;
  bool errorBorder_ = false;
};

// The field among `fields` that shows the server key `key`; none without.
[[nodiscard]] DispatchTextField* dispatchFieldByKey(const QList<DispatchTextField*>& fields, const QString& key);

// The maker of a carrier form's text fields that edit the holder's `Request`:
// each field it makes joins `fields` (dispatchFieldByKey finds it there) and
// hands every edit to its setter through the session's `edit`, as long as
// `owner` stands. The maker is meant for the form's constructor.
template <typename Request, typename Session>
[[nodiscard]] auto dispatchRequestFields(QWidget* owner, DispatchForm& form, Session& session,
                                         QList<DispatchTextField*>& fields) {
  return [owner, &form, &session, &fields](DispatchFieldOptions options,
                                           std::function<void(Request&, const QString&)> onEdit) {
    auto* field = new DispatchTextField(form, std::move(options));
    QObject::connect(field, &DispatchTextField::edited, owner, [&session, onEdit](const QString& text) {
      session.edit([&](Request& request) { onEdit(request, text); });
    });
    fields << field;
    return field;
  };
}

// One entry of a picker's menu.
struct PickerEntry {
  QString value;
  QString label;
  // The circled code before the label (wilayas); none when empty.
  QString badge;
  bool enabled = true;
};

// A labelled field that opens a menu of entries (the wilaya and commune
// pickers): it shows the chosen entry (its badge and label) or the hint,
// a caret while entries exist, and a loading box while loading. Picking
// closes the menu and reports the entry; the field itself changes only
// when it is told to.
class DispatchPicker final : public QWidget {
  Q_OBJECT

 public:
  DispatchPicker(DispatchForm& form, FormText label, FormText hint, QString serverKey, QWidget* parent = nullptr);
  ~DispatchPicker() override;

  void setEntries(QList<PickerEntry> entries);
  // The shown choice; none shows the hint.
  void setChosen(std::optional<PickerEntry> chosen);
  void setLoading(bool loading);
  // A required picker shows its message at once while nothing is chosen,
  // also while its entries load, and refuses Save until something is.
  void setRequired(bool required);

  [[nodiscard]] MenuController& menu() const { return *menu_; }
  [[nodiscard]] const QList<PickerEntry>& entries() const { return entries_; }
  [[nodiscard]] QString shownText() const;
  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] QListWidget* list() const { return list_; }
  // A pick as from the menu; a disabled entry is refused.
  void pick(qsizetype index);
  [[nodiscard]] QString message() const;

 signals:
  void picked(const ravureda::PickerEntry& entry);

 private:
  void render();
  [[nodiscard]] std::optional<QString> ownMessage() const;

  DispatchForm& form_;
  FormText hint_;
  QString serverKey_;
  QList<PickerEntry> entries_;
  std::optional<PickerEntry> chosen_;
  bool loading_ = false;
  bool required_ = false;
  MenuController* menu_;
  QWidget* box_;
  QLabel* badge_;
  QLabel* text_;
  QLabel* caret_;
  // The box with its menu, and the place it shares with the loading box.
  QWidget* field_ = nullptr;
  DispatchLoadingPlace* place_ = nullptr;
  QListWidget* list_;
  QLabel* message_;
};

// A labelled drop-down whose first entry (`placeholder`) means none; its
// check (required while `required` says so) runs on Save, and with
// `CheckTiming::always` also from the start and on every change.
class DispatchChoiceField final : public QWidget {
  Q_OBJECT

 public:
  DispatchChoiceField(DispatchForm& form, FormText label, FormText placeholder, QString serverKey,
                      std::function<bool()> required, CheckTiming timing = CheckTiming::onSave,
                      QWidget* parent = nullptr);

  // The entries (value, label) and the one shown; a value not among them
  // shows the placeholder while it stays the request's.
  void setChoices(const QList<QPair<QString, QString>>& choices, const std::optional<QString>& current);
  [[nodiscard]] QComboBox* combo() const { return combo_; }
  [[nodiscard]] QString message() const;
  void choose(int index);

 signals:
  void chosen(const std::optional<QString>& value);

 private:
  void render();
  // Sets the own message from the current choice; true when it passes.
  bool check();

  DispatchForm& form_;
  QString serverKey_;
  std::function<bool()> required_;
  CheckTiming timing_;
  QComboBox* combo_;
  QLabel* message_;
  std::optional<QString> ownMessage_;
  bool filling_ = false;
};

// A switch with its title and subtitle. A locked switch shows its value and
// cannot be turned.
class DispatchSwitchRow final : public QWidget {
  Q_OBJECT

 public:
  DispatchSwitchRow(FormText title, FormText subtitle, bool checked, QWidget* parent = nullptr);

  void setChecked(bool checked);
  void setLocked(bool locked);
  void setTitle(FormText title);
  // A red subtitle shows a server message for the switch.
  void setSubtitle(FormText subtitle, bool isError = false);
  [[nodiscard]] QCheckBox* box() const { return box_; }
  [[nodiscard]] QString subtitle() const;
  [[nodiscard]] bool subtitleIsError() const { return subtitleError_; }

 signals:
  void toggled(bool checked);

 private:
  void word();

  QCheckBox* box_;
  QLabel* title_;
  QLabel* subtitle_;
  FormText titleText_;
  FormText subtitleText_;
  bool subtitleError_ = false;
};

// A yes / no / unset choice (a carrier option the store's default decides
// while unset).
class DispatchTriStateRow final : public QWidget {
  Q_OBJECT

 public:
  DispatchTriStateRow(FormText title, FormText subtitle, std::optional<bool> value, QWidget* parent = nullptr);

  [[nodiscard]] std::optional<bool> value() const;
  void setValue(std::optional<bool> value);
  [[nodiscard]] QCheckBox* box() const { return box_; }

 signals:
  void changed(const std::optional<bool>& value);

 private:
  QCheckBox* box_;
};

// The Save of a dispatch form: a press runs every check of the form, then,
// unless a run is under way (presses are ignored meanwhile), the action,
// with the small logo in place of the icon. The button is ready again when
// the action ends, whether the form stays open or not.
class DispatchSubmitButton final : public QPushButton {
  Q_OBJECT

 public:
  using Action = std::function<QCoro::Task<void>()>;
  DispatchSubmitButton(FormKey& key, FormText label, QIcon icon, Action action, QWidget* parent = nullptr);

  [[nodiscard]] bool isBusy() const { return busy_; }
  // A press as the merchant's.
  void press();

 signals:
  void busyChanged(bool busy);

 private:
  static QCoro::Task<void> runAction(QPointer<DispatchSubmitButton> self, Action action);
  void setBusy(bool busy);

  FormKey& key_;
  QIcon icon_;
  Action action_;
  QWidget* logo_;
  bool busy_ = false;
};

// The column of a carrier's form on `owner`: no margins, the forms' spacing
// and the server's validation card on top (`errorSlot` is set to it).
[[nodiscard]] QVBoxLayout* dispatchFormColumn(QWidget* owner, DispatchForm& form, DispatchErrorSlot*& errorSlot);

// The widgets side by side, sharing the width, tops aligned.
[[nodiscard]] QHBoxLayout* dispatchSideBySide(const QList<QWidget*>& widgets);

// `field` and the loading box that stands for it while its reply is out
// (an outlined box with the small animated logo), in one place of one
// height: the taller of the two, whichever shows. The one way a form shows
// a loading box.
class DispatchLoadingPlace final : public QWidget {
 public:
  explicit DispatchLoadingPlace(QWidget* field, QWidget* parent = nullptr);

  void setLoading(bool loading);
  [[nodiscard]] bool isLoading() const;
  [[nodiscard]] QWidget* field() const { return field_; }
  [[nodiscard]] QWidget* loadingBox() const { return loadingBox_; }

 private:
  QWidget* field_;
  QWidget* loadingBox_;
  QStackedLayout* stack_ = nullptr;
};
// A section's heading inside a form.
[[nodiscard]] QLabel* dispatchSectionHeading(FormText text);
// A titled card around `content` (the sections of the edit dialogs).
[[nodiscard]] QWidget* dispatchSectionCard(FormText title, QWidget* content);

// The wilaya entries of the pickers: every wilaya in order, code as badge,
// Arabic name whatever the interface language.
[[nodiscard]] QList<PickerEntry> wilayaPickerEntries();
// The entry of `code` among them; none when it is no wilaya code.
[[nodiscard]] std::optional<PickerEntry> wilayaPickerEntry(const QString& code);

// A field's text as the whole number the requests hold: a number rounded to
// the nearest whole one (12.5 gives 13, never 0, which would collect
// nothing), and 0 for text that is no number.
[[nodiscard]] int wholeNumberOf(const QString& text);

// An amount as a real number's text: a whole amount keeps ".0" (2500.0).
[[nodiscard]] QString realNumberText(double value);

}  // namespace ravureda
