/*
 * Builds the editor for one custom order field and turns what the user enters into Json handed to
 * a callback. The constructor picks a single editor or a list of compact ones; dates, times and
 * range halves go through a button that opens a picker dialog. The stored value is never changed
 * after construction, so the host has to take each reported value and build a new input from it.
 * Controls other than text edits keep showing the old state until then. Text kinds also register a
 * check with the form key, which writes its result into the shared message label.
 */
#include "quelva_ravureda/src/orders/update/custom_field_input.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

using quelva::CustomFieldType;
using quelva::Json;

namespace {

// Local time with milliseconds and no zone suffix, such as 2024-03-05T14:07:00.000.
// storedDateTime() reads such a text back as local time, so a picked moment survives the round
// trip.
const QString kIsoLocal = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Read on every language change, never kept: the input outlives a switch.
decltype(auto) customFieldInputTexts() {
  // With decltype(auto) the return type is exactly that of customFields(), so a returned reference
  // is passed on without a copy.
  return LocaleSettings::instance().currentTranslations().createOrUpdateOrderForm().customFields();
}

// None for anything but a readable text. The readings run from the fullest form down, and a day
// alone becomes the start of that day.
std::optional<QDateTime> storedDateTime(const Json& value) {
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString();
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid()) parsed = day.startOfDay();
  }
  if (!parsed.isValid()) return std::nullopt;
  // A text with a zone is moved to the user's clock, which can change the day:
  // 2024-03-05T23:30:00Z reads as 00:30 on 6 March at UTC+1. A text without a zone is already
  // local and stays as it is.
  return parsed.toLocalTime();
}

// An empty result means there is nothing to show, and buildPickerBox() then puts its hint there.
// The locale is fixed, so dates look the same whichever language is selected.
QString shownValue(CustomFieldType type, const Json& value) {
  const QLocale arabic(QLocale::Arabic, QLocale::Algeria);
  // Times are handled before the date parsing below, because a stored "14:30" does not read as a
  // date and would come out empty.
  if (type == CustomFieldType::time || type == CustomFieldType::timerange) return customFieldTimeText(value).value_or(QString());
  const auto when = storedDateTime(value);
  if (!when) return {};
  if (type == CustomFieldType::date || type == CustomFieldType::daterange) return arabic.toString(when->date(), QLocale::ShortFormat);
  return arabic.toString(*when, QLocale::ShortFormat);
}

// The kind a range's two parts are edited as.
CustomFieldType partKind(CustomFieldType type) {
  // Kinds that are not ranges come back unchanged, which lets buildPickerBox() call this for
  // single values and range halves alike.
  switch (type) {
    case CustomFieldType::timerange: return CustomFieldType::time;
    case CustomFieldType::daterange: return CustomFieldType::date;
    case CustomFieldType::datetimerange: return CustomFieldType::datetime;
    default: return type;
  }
}

// A picker dialog with the one editor its kind needs; reports the written shape.
void openCustomFieldPicker(QWidget* context, CustomFieldType kind, const Json& value,
                           std::function<void(const Json&)> onPicked) {
  // QTimeEdit and QDateEdit both derive from QDateTimeEdit, so one pointer serves all three kinds
  // and the confirm handler can read any of them.
  QDateTimeEdit* editor = nullptr;
  if (kind == CustomFieldType::time) {
    editor = new QTimeEdit;
    const auto text = customFieldTimeText(value);
    // The text is already padded to two digits by customFieldTimeText(), as this strict format
    // needs: a stored "9:5" arrives as "09:05". Without a stored time the editor opens at the
    // current one.
    editor->setTime(text ? QTime::fromString(*text, QStringLiteral("HH:mm")) : QTime::currentTime());
    editor->setDisplayFormat(QStringLiteral("HH:mm"));
  } else {
    editor = kind == CustomFieldType::date ? static_cast<QDateTimeEdit*>(new QDateEdit) : new QDateTimeEdit;
    editor->setCalendarPopup(true);
    editor->setMinimumDate(QDate(1900, 1, 1));
    editor->setMaximumDate(QDate(2100, 1, 1));
    // A missing or unreadable value opens at the present moment rather than at the lower limit set
    // above.
    editor->setDateTime(storedDateTime(value).value_or(QDateTime::currentDateTime()));
  }
  editor->setObjectName(QStringLiteral("customFieldPicker"));
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  auto* cancel = new QPushButton(texts.app().general().cancel());
  auto* ok = new QPushButton(texts.app().general().confirm());
  ok->setObjectName(QStringLiteral("customFieldPickerOk"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, new QLabel, editor, {cancel, ok});
  QObject::connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  // The handler runs after this function has returned, so it captures by copy. Having the dialog
  // as context ends the connection together with the dialog.
  QObject::connect(ok, &QPushButton::clicked, dialog, [=] {
    Json picked;
    if (kind == CustomFieldType::time) {
      picked = editor->time().toString(QStringLiteral("HH:mm"));
    } else {
      QDateTime when = editor->dateTime();
      // Parts the user did not choose are cut off. An editor opened at 14:07:33.512 reports
      // 14:07:00.000 for a datetime, and midnight for a date.
      if (kind == CustomFieldType::date) when = QDateTime(when.date(), QTime(0, 0));
      else when = QDateTime(when.date(), QTime(when.time().hour(), when.time().minute()));
      picked = when.toString(kIsoLocal);
    }
    // The editor has been read by now, and the callback comes last, so nothing here depends on the
    // dialog while the host reacts to the new value.
    dialog->dismiss();
    onPicked(picked);
  });
}

}  // namespace

bool isWellFormedEmail(const QString& text) {
  static const QRegularExpression email(
      QStringLiteral("^(([^<>()\\[\\]\\\\.,;:\\s@\"]+(\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*)|(\".+\"))@"
                     "((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}])|"
                     "(([a-zA-Z0-9][a-zA-Z0-9\\-._~]*[a-zA-Z0-9]|[a-zA-Z0-9])\\.)+"
                     "([a-zA-Z]([a-zA-Z0-9\\-]*[a-zA-Z])?))$"));
  return email.match(text.toLower()).hasMatch();
}

bool readsAsNumber(const QString& text) {
  // Digits are needed on at least one side of the point: "12.", ".5" and "-3e4" pass, while "."
  // and "1,5" fail. Blanks are trimmed only at the ends, so "12 34" fails too. Only the digits 0
  // to 9 count, not Arabic-Indic ones.
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  return number.match(text.trimmed()).hasMatch();
}

std::optional<QString> customFieldTextProblem(const quelva::CustomField& field, const QString& text,
                                              const Translations& texts) {
  const auto& messages = texts.app().orders().form().validation();
  if (field.required && text.trimmed().isEmpty()) return messages.fieldRequired();
  // An optional field left blank passes here, before the kind checks, which would refuse an empty
  // e-mail or phone number.
  if (text.trimmed().isEmpty()) return std::nullopt;
  if (field.type == CustomFieldType::email && !isWellFormedEmail(text)) return messages.emailNotValid();
  if (field.type == CustomFieldType::phone && !readsAsNumber(text)) return messages.phoneNotValid();
  if (field.type == CustomFieldType::text && field.regexPattern && !field.regexPattern->isEmpty()) {
    // The match may lie anywhere in the text unless the pattern anchors itself: \d{4} accepts
    // "ab12345", ^\d{4}$ does not.
    const QRegularExpression pattern(*field.regexPattern);
    // A pattern the engine cannot read checks nothing rather than refusing every value.
    if (pattern.isValid() && !pattern.match(text).hasMatch()) return messages.valueNotValid();
  }
  return std::nullopt;
}

std::optional<QString> customFieldTextProblem(const quelva::CustomField& field, const QString& text) {
  return customFieldTextProblem(field, text, LocaleSettings::instance().currentTranslations());
}

// Only the first two parts between colons are used and each is padded to two digits: "9:5" gives
// "09:05" and "14:30:15" gives "14:30". A text without a colon gives none.
std::optional<QString> customFieldTimeText(const Json& value) {
  if (!value.isString()) return std::nullopt;
  const QStringList parts = value.toString().split(u':');
  if (parts.size() < 2) return std::nullopt;
  const int hour = parts[0].toInt();
  const int minute = parts[1].toInt();
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0'));
}

CustomFieldInput::CustomFieldInput(quelva::CustomField field, Json value, OnChanged onChanged,
                                   std::optional<QString> error, FormKey* key, QWidget* parent)
    : QWidget(parent),
      field_(std::move(field)),
      value_(std::move(value)),
      onChanged_(std::move(onChanged)),
      error_(std::move(error)),
      key_(key) {
  setObjectName(QStringLiteral("customFieldInput_") + field_.id);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // An inactive field gets no editor, no message label and no validator, so it can't hold up a
  // save. message_ stays null in this case, which message() has to allow for. The explicit hide
  // also keeps it hidden when its parent is shown.
  if (!field_.active) {
    hide();
    return;
  }
  // The validator registered in here uses message_, which is created only afterwards, so the form
  // must not run its checks before this constructor is done.
  column->addWidget(field_.multiple ? buildMultiple() : buildSingle(value_, onChanged_, false));
  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("customFieldMessage"));
  message_->setWordWrap(true);
  message_->setStyleSheet(
      QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.error)));
  message_->setVisible(error_.has_value());
  message_->setText(error_.value_or(QString()));
  column->addWidget(message_);
}

// Asks isHidden() rather than isVisible(), since the latter is also false while a parent is not on
// screen yet, and the message would then read as empty.
QString CustomFieldInput::message() const { return message_ && !message_->isHidden() ? message_->text() : QString(); }

// Returns a widget without a parent; the layout the caller adds it to takes it over. `compact`
// leaves out caption and help text for the rows of buildMultiple(), which shows the help once for
// the whole list.
QWidget* CustomFieldInput::buildSingle(const Json& value, const OnChanged& onChanged, bool compact) {
  const UiScale& scale = UiScale::instance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(4));
  const auto addCaption = [&](const QString& text) {
    if (compact || text.isEmpty()) return;
    auto* label = new QLabel(text);
    // Labels are data, so characters that look like markup are shown as typed.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
  };
  const auto addHelp = [&] {
    if (compact || !field_.helpText || field_.helpText->isEmpty()) return;
    auto* help = new QLabel(*field_.helpText);
    help->setWordWrap(true);
    help->setFont(scale.font(currentTheme().textTheme.bodySmall));
    column->addWidget(help);
  };
  switch (field_.type) {
    case CustomFieldType::text:
    case CustomFieldType::phone:
    case CustomFieldType::email: {
      addCaption(field_.label);
      // A stored value that is not text is shown in its Json form, so the number 42 appears as
      // "42". Null gives an empty edit.
      auto* edit = new QLineEdit(value.isNull() ? QString() : (value.isString() ? value.toString() : value.dumpString()));
      edit->setObjectName(QStringLiteral("customFieldEdit"));
      edit->setPlaceholderText(field_.placeholder.value_or(QString()));
      edit->setLayoutDirection(field_.type == CustomFieldType::text ? Qt::RightToLeft : Qt::LeftToRight);
      // textEdited fires for the user's typing only, not for setText(), so filling the edit from
      // code reports nothing. A cleared edit reports null instead of an empty text.
      connect(edit, &QLineEdit::textEdited, this, [onChanged](const QString& text) {
        onChanged(text.isEmpty() ? Json() : Json(text));
      });
      column->addWidget(edit);
      addHelp();
      if (key_ != nullptr) {
        // The form key may still hold this check after the input has been replaced. The guarded
        // pointers notice that, and an input that is gone counts as valid.
        key_->addValidator([self = QPointer<CustomFieldInput>(this), edit = QPointer<QLineEdit>(edit)] {
          if (!self || !edit) return true;
          // Only the field's own rules refuse a save: the server's message stays
          // shown, and the next attempt lets the server judge again.
          const std::optional<QString> problem = customFieldTextProblem(self->field_, edit->text());
          const std::optional<QString> shown = problem ? problem : self->error_;
          self->message_->setText(shown.value_or(QString()));
          self->message_->setVisible(shown.has_value());
          setFieldError(edit, shown.has_value());
          return !problem.has_value();
        });
      }
      if (error_) setFieldError(edit, true);
      break;
    }
    case CustomFieldType::date:
    case CustomFieldType::time:
    case CustomFieldType::datetime:
      addCaption(field_.label);
      column->addWidget(buildPickerBox(value, onChanged, field_.placeholder.value_or(QString())));
      addHelp();
      break;
    case CustomFieldType::timerange:
    case CustomFieldType::daterange:
    case CustomFieldType::datetimerange: {
      auto* row = new QHBoxLayout;
      for (const char* part : {"start", "end"}) {
        const QString partKey = QString::fromLatin1(part);
        auto* half = new QVBoxLayout;
        auto* partLabel = new QLabel;
        partLabel->setObjectName(QStringLiteral("customFieldRangePart_") + partKey);
        bindTexts(partLabel, [partLabel, start = partKey == QLatin1String("start")] {
          partLabel->setText(start ? customFieldInputTexts().rangeStart() : customFieldInputTexts().rangeEnd());
        });
        half->addWidget(partLabel);
        // A value that is not an object leaves both halves empty, each with its own picker.
        half->addWidget(buildPickerBox(value.isObject() ? value.value(partKey) : Json(),
                                       [value, partKey, onChanged](const Json& picked) {
                                         // The picked half is merged into the range this input was
                                         // built with: start A plus a picked end B reports both.
                                         // The host must rebuild after each report, or a second
                                         // pick would start from the old range and lose the first.
                                         Json range = value.isObject() ? value : Json::object();
                                         range.set(partKey, picked);
                                         onChanged(range);
                                       },
                                       QString()));
        row->addLayout(half, 1);
      }
      column->addLayout(row);
      break;
    }
    case CustomFieldType::image:
    case CustomFieldType::file: {
      addCaption(field_.label);
      const QString stored = value.isString() ? value.toString() : QString();
      if (stored.isEmpty()) {
        auto* choose = new QPushButton;
        choose->setObjectName(QStringLiteral("customFieldChooseFile"));
        bindTexts(choose, [choose, label = field_.label] {
          choose->setText(label.isEmpty() ? customFieldInputTexts().chooseFile() : label);
        });
        setThemeRole(choose, ThemeRole::outlinedButton);
        connect(choose, &QPushButton::clicked, this, [this] {
          SnackbarContextX::showInfoSnackBar(this, customFieldInputTexts().chooseFileFromGallery());
        });
        column->addWidget(choose);
      } else {
        auto* row = new QHBoxLayout;
        // Only the part after the last slash is shown: "orders/17/photo.png" becomes "photo.png".
        // A text without a slash is shown whole.
        auto* name = new QLabel(stored.section(u'/', -1));
        name->setObjectName(QStringLiteral("customFieldFileName"));
        auto* remove = new QToolButton;
        remove->setText(QStringLiteral("×"));
        remove->setObjectName(QStringLiteral("customFieldRemoveFile"));
        connect(remove, &QToolButton::clicked, this, [onChanged] { onChanged(Json()); });
        row->addWidget(name, 1);
        row->addWidget(remove);
        column->addLayout(row);
      }
      addHelp();
      break;
    }
  }
  return box;
}

QWidget* CustomFieldInput::buildPickerBox(const Json& value, const OnChanged& onChanged, const QString& hint) {
  const CustomFieldType kind = partKind(field_.type);
  const QString shown = shownValue(kind, value);
  auto* box = new QPushButton(shown.isEmpty() ? hint : shown);
  box->setObjectName(QStringLiteral("customFieldPickerBox"));
  setThemeRole(box, ThemeRole::outlinedButton);
  // `value` and `onChanged` are references, often to temporaries of the caller. Capturing them by
  // copy gives the handler its own, since the click comes long after this call.
  connect(box, &QPushButton::clicked, this, [this, kind, value, onChanged] {
    openCustomFieldPicker(this, kind, value, onChanged);
  });
  return box;
}

QWidget* CustomFieldInput::buildMultiple() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(4));
  // Everything is brought to a list first: an array gives its elements, a lone value becomes a
  // list of one, and null becomes an empty list.
  QList<Json> entries;
  if (value_.isArray())
    for (qsizetype i = 0; i < value_.size(); ++i) entries << value_.at(i);
  else if (!value_.isNull())
    entries << value_;
  const auto report = [this](const QList<Json>& list) {
    // A list without entries is reported as null, the same as a field that was never filled in.
    if (list.isEmpty()) return onChanged_(Json());
    Json array = Json::array();
    for (const Json& entry : list) array.append(entry);
    onChanged_(array);
  };
  for (int i = 0; i < entries.size(); ++i) {
    auto* row = new QHBoxLayout;
    row->addWidget(buildSingle(entries[i],
                               [entries, i, report](const Json& next) {
                                 QList<Json> copy = entries;
                                 copy[i] = next;
                                 report(copy);
                               },
                               true),
                   1);
    auto* remove = new QToolButton;
    remove->setText(QStringLiteral("×"));
    remove->setObjectName(QStringLiteral("customFieldRemoveEntry"));
    connect(remove, &QToolButton::clicked, this, [entries, i, report] {
      QList<Json> copy = entries;
      copy.removeAt(i);
      report(copy);
    });
    row->addWidget(remove);
    column->addLayout(row);
  }
  // Without a maximum the button is always there; with a maximum of 3 it is gone once three
  // entries exist.
  if (!field_.maxCount || entries.size() < *field_.maxCount) {
    auto* add = new QPushButton;
    add->setObjectName(QStringLiteral("customFieldAddEntry"));
    bindTexts(add, [add, label = isolatedText(field_.label)] { add->setText(customFieldInputTexts().addEntry(label)); });
    setThemeRole(add, ThemeRole::textButton);
    connect(add, &QPushButton::clicked, this, [entries, report] {
      QList<Json> copy = entries;
      // The new entry is null. Pressed on an empty field this reports [null], and an input built
      // from that shows one blank row to fill in.
      copy << Json();
      report(copy);
    });
    column->addWidget(add);
  }
  if (field_.helpText && !field_.helpText->isEmpty()) column->addWidget(new QLabel(*field_.helpText));
  return box;
}

}  // namespace ravureda

#include "moc_custom_field_input.cpp"
