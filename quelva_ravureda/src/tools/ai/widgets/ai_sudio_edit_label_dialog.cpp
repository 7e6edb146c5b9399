/*
 * Builds a modal card with one text field, a character count and two buttons, and turns the way it
 * closes into an optional string. Each edit travels from the field's textChanged signal into
 * text_, and render() derives the count and the clear cross from that copy. Save hands the trimmed
 * text_ to the overlay as its result, which label() reads back. The coroutine at the end opens the
 * card, waits for the overlay's closed signal and passes label() on to the caller.
 */
#include "quelva_ravureda/src/tools/ai/widgets/ai_sudio_edit_label_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include <algorithm>

namespace ravureda {

namespace {

// Looks the texts up at each call instead of holding a reference, so a caller that runs again
// after a language change reads the texts of the language now current.
const auto& labelDialogTexts() {
  return LocaleSettings::instance().currentTranslations().app().aiImageStudio().referenceImages().labelDialog();
}

}  // namespace

// The label is cut before anything uses it. The field's own setMaxLength() runs before textChanged
// is connected, so a cut made there would not reach text_. A label of 35 characters starts as its
// first 30, in text_ and in the field alike.
AiSudioEditLabelDialog::AiSudioEditLabelDialog(QWidget* context, const QString& initialLabel)
    : ModalOverlay(context), text_(initialLabel.left(kMaxLength)) {
  setObjectName(QStringLiteral("aiSudioEditLabelDialog"));
  nameDraft([] { return labelDialogTexts().title(); });
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  card()->setMaximumWidth(scale.px(440));
  // Keeps a margin around the card in a narrow window. At a scale of 1, a window 400 wide gives
  // 352 and one 1000 wide gives 440. A window narrower than the margin gives 0, as a minimum width
  // must not be negative.
  card()->setMinimumWidth(std::min(scale.px(440), std::max(0, context->window()->width() - scale.px(48))));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(12));

  auto* header = new QHBoxLayout;
  header->setSpacing(scale.px(8));
  header->addWidget(new LineIconWidget(LineIcon::label, theme.colorScheme.primary, 22));
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("labelDialogTitle"));
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 600;
  title_->setFont(scale.font(titleStyle));
  // A long title (French at a narrow window) takes a second line.
  title_->setWordWrap(true);
  header->addWidget(title_, 1);
  column->addLayout(header);

  const QString muted = QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant));
  description_ = new QLabel;
  description_->setObjectName(QStringLiteral("labelDialogDescription"));
  description_->setWordWrap(true);
  description_->setFont(scale.font(theme.textTheme.bodySmall));
  description_->setStyleSheet(muted);
  column->addWidget(description_);

  field_ = new QLineEdit(text_);
  field_->setObjectName(QStringLiteral("labelDialogField"));
  // Labels are written in Arabic whatever the interface language.
  field_->setLayoutDirection(Qt::RightToLeft);
  field_->setMaxLength(kMaxLength);
  field_->setMinimumHeight(scale.px(48));
  field_->setFont(scale.font(theme.textTheme.bodyLarge));
  // Leading and trailing follow the field's own direction, so in this right-to-left field the
  // label icon stands at the right edge and the clear cross at the left.
  field_->addAction(lineIcon(LineIcon::label, theme.colorScheme.onSurfaceVariant, scale.px(18)),
                    QLineEdit::LeadingPosition);
  clear_ = field_->addAction(lineIcon(LineIcon::close, theme.colorScheme.onSurfaceVariant, scale.px(18)),
                             QLineEdit::TrailingPosition);
  clear_->setObjectName(QStringLiteral("labelDialogClear"));
  // QLineEdit::clear() emits textChanged, so text_, the count and the cross follow by the same
  // path as typing.
  connect(clear_, &QAction::triggered, field_, &QLineEdit::clear);
  field_->setStyleSheet(QStringLiteral("QLineEdit#labelDialogField { background: %1; border: 1px solid %2;"
                                       " border-radius: %3px; padding: 0 %4px; }"
                                       "QLineEdit#labelDialogField:focus { border: 2px solid %5; }")
                            .arg(cssColor(theme.colorScheme.surfaceContainerHighest))
                            .arg(cssColor(theme.colorScheme.outline))
                            .arg(scale.px(8))
                            .arg(scale.px(8))
                            .arg(cssColor(theme.colorScheme.primary)));
  // textChanged also reports changes made by code, which textEdited would not. render() uses
  // count_, which is created further down, so the field's text must not change before that label
  // exists.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    text_ = text;
    render();
  });
  column->addWidget(field_);

  count_ = new QLabel;
  count_->setObjectName(QStringLiteral("labelDialogCount"));
  count_->setFont(scale.font(theme.textTheme.bodySmall));
  count_->setStyleSheet(muted);
  // The count stays at the left edge in both directions.
  count_->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
  column->addWidget(count_);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(scale.px(8));
  actions->addStretch(1);
  cancel_ = new QPushButton;
  cancel_->setObjectName(QStringLiteral("labelDialogCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  actions->addWidget(cancel_);
  save_ = new QPushButton;
  save_->setObjectName(QStringLiteral("labelDialogSave"));
  setThemeRole(save_, ThemeRole::filledButton);
  save_->setIcon(lineIcon(LineIcon::check, filledButtonForeground(theme), scale.px(18)));
  // Only here is the text trimmed. While typing, text_ and the count keep the blanks: "  logo "
  // counts 7 and is saved as "logo".
  connect(save_, &QPushButton::clicked, this, [this] { dismissWith(QVariant(text_.trimmed())); });
  actions->addWidget(save_);
  column->addLayout(actions);

  bindTexts(this, [this] {
    const auto& t = labelDialogTexts();
    title_->setText(t.title());
    description_->setText(t.description());
    field_->setPlaceholderText(t.hint());
    clear_->setToolTip(t.clear());
    cancel_->setText(t.cancel());
    save_->setText(t.save());
  });
  // Sets the first count and the cross's visibility, since the field got its text before the
  // signal was connected.
  render();
  // The field is shown by its layout once control is back in the event loop;
  // focus only sticks after that.
  QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(); }, Qt::QueuedConnection);
}

// In this class only Save passes a result on closing. An empty string is still a result, so
// callers must tell "" (clear the label) from none (leave it alone).
std::optional<QString> AiSudioEditLabelDialog::label() const {
  if (!result()) return std::nullopt;
  return result()->toString();
}

// Counts UTF-16 units, as QString does: "logo" shows 4/30, while an emoji outside the basic plane
// takes 2 of the 30.
void AiSudioEditLabelDialog::render() {
  clear_->setVisible(!text_.isEmpty());
  count_->setText(QStringLiteral("%1/%2").arg(text_.size()).arg(kMaxLength));
}

QCoro::Task<std::optional<QString>> showAiSudioEditLabelDialog(QWidget* context, QString initialLabel) {
  QPointer<AiSudioEditLabelDialog> dialog(new AiSudioEditLabelDialog(context, initialLabel));
  // Waiting on a dialog that has already closed would miss its signal and not end, so that case
  // goes straight to the label. The dialog can be destroyed during the wait, which is why the
  // QPointer is tested again before label() is read.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  if (!dialog) co_return std::nullopt;
  std::optional<QString> label = dialog->label();
  co_return label;
}

}  // namespace ravureda

#include "moc_ai_sudio_edit_label_dialog.cpp"
