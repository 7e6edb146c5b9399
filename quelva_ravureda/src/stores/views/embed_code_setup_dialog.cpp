/*
 * Builds a dialog whose fields write into one settings_ object and shows the snippet made from it.
 * The constructor lays out the controls, and its signal handlers store a choice and then call
 * refresh(), which asks snippet() for the text and puts it in the read-only view. The host is
 * fixed when the dialog is made: without it a notice is added, the copy button stays disabled and
 * copySnippet() does nothing. The two free functions at the end work out the host from the store
 * and create the dialog.
 */
#include "quelva_ravureda/src/stores/views/embed_code_setup_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QTextDocument>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

// Looked up at each call and not kept, so the notice after a copy is in the language chosen by
// then.
const auto& embedTexts() { return LocaleSettings::instance().currentTranslations().productsView().embedCode(); }

// Plain text format keeps QLabel from reading a text with tags in it as rich text. The colour is
// the label's whole style sheet, so a caller that sets another one must state the colour again.
QLabel* embedPlainLabel(const QString& text, const TextStyle& style, const QColor& color) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
  return label;
}

// A field under its label.
QWidget* embedLabelledField(const QString& label, QWidget* field) {
  // The box has no parent yet. It takes over the field through its layout, and gets its own parent
  // when the caller's layout is installed on the card.
  const Theme& theme = currentTheme();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(4));
  column->addWidget(embedPlainLabel(label, theme.textTheme.labelMedium, theme.roles.mutedText));
  column->addWidget(field);
  return box;
}

}  // namespace

// The clipboard is kept by reference and must outlive the dialog. `context` must not be null,
// since its window's width is read below.
EmbedCodeSetupDialog::EmbedCodeSetupDialog(QWidget* context, QString productId, std::optional<QString> host,
                                           ClipboardService& clipboard)
    : ModalOverlay(context), productId_(std::move(productId)), host_(std::move(host)), clipboard_(clipboard) {
  setObjectName(QStringLiteral("embedCodeSetupDialog"));
  // Nothing is stored or sent: the snippet is made from the choices and copied.
  holdsNoDraft();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = embedTexts();
  // With unscaled pixels, a window 500 wide gives a minimum of 500 - 80 = 420, one 1000 wide gives
  // 600 because 920 is cut to the maximum, and one narrower than 80 gives 0 instead of a negative
  // width. This is worked out once, when the dialog is made.
  card()->setMaximumWidth(scale.px(kMaxWidth));
  // As wide as the window allows up to the maximum, whatever the content asks.
  card()->setMinimumWidth(std::min(scale.px(kMaxWidth), std::max(0, context->window()->width() - scale.px(80))));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(16));

  auto* titleRow = new QHBoxLayout;
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  auto* title = embedPlainLabel(texts.title(), titleStyle, theme.colorScheme.onSurface);
  title->setWordWrap(true);
  titleRow->addWidget(title, 1);
  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("embedClose"));
  setThemeRole(close, ThemeRole::iconButton);
  close->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
  connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
  titleRow->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(titleRow);

  auto* fields = new QHBoxLayout;
  fields->setSpacing(scale.px(12));
  theme_ = new QComboBox;
  // The item text itself becomes settings_.theme, so these two words are not translated. They are
  // added before the signal is connected: the combo box selects its first item on its own, and
  // that must not reach the handler while the dialog is half built.
  theme_->addItems({QStringLiteral("light"), QStringLiteral("dark")});
  connect(theme_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    // A combo box reports an empty text when nothing is selected; the last theme is kept then.
    if (text.isEmpty()) return;
    settings_.theme = text;
    refresh();
  });
  // The field starts with the text from the settings, before the handler is connected. The
  // placeholder is only shown while the field is empty and is never stored: an emptied field puts
  // an empty string into settings_.
  width_ = new QLineEdit(settings_.width);
  width_->setPlaceholderText(QStringLiteral("100%"));
  connect(width_, &QLineEdit::textChanged, this, [this](const QString& text) {
    settings_.width = text;
    refresh();
  });
  height_ = new QLineEdit(settings_.height);
  height_->setPlaceholderText(QStringLiteral("700px"));
  connect(height_, &QLineEdit::textChanged, this, [this](const QString& text) {
    settings_.height = text;
    refresh();
  });
  fields->addWidget(embedLabelledField(texts.theme(), theme_), 1);
  fields->addWidget(embedLabelledField(texts.width(), width_), 1);
  fields->addWidget(embedLabelledField(texts.height(), height_), 1);
  column->addLayout(fields);

  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  // The group makes the two segments exclude each other and reports clicks for both. It does not
  // own the buttons; the layout gives them their parent.
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  html_ = new QPushButton(texts.html());
  script_ = new QPushButton(texts.javascript());
  // The chosen segment filled, the other outlined.
  const QString segmentStyle =
      QStringLiteral("QPushButton:checked { background: %1; color: %2; border-color: %1; }")
          .arg(cssColor(theme.colorScheme.primary), cssColor(theme.colorScheme.onPrimary));
  for (QPushButton* segment : {html_, script_}) {
    segment->setCheckable(true);
    setThemeRole(segment, ThemeRole::outlinedButton);
    segment->setStyleSheet(segmentStyle);
    group->addButton(segment);
    segments->addWidget(segment, 1);
  }
  // Checking by code does not emit buttonClicked, so the handler connected next only runs for a
  // click, and settings_.scriptForm keeps its starting value until then.
  html_->setChecked(true);
  connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
    settings_.scriptForm = button == script_;
    refresh();
  });
  column->addLayout(segments);

  // With a host the label is not created and noStoreNotice() returns null.
  if (!host_) {
    noStore_ = embedPlainLabel(texts.noStore(), theme.textTheme.bodyMedium, theme.colorScheme.onErrorContainer);
    noStore_->setObjectName(QStringLiteral("embedNoStore"));
    noStore_->setWordWrap(true);
    noStore_->setContentsMargins(scale.margins(12));
    // Replaces the style sheet set by embedPlainLabel(), which is why the text colour is given
    // again.
    noStore_->setStyleSheet(QStringLiteral("QLabel#embedNoStore { color: %1; background: %2; border-radius: %3px; }")
                                .arg(cssColor(theme.colorScheme.onErrorContainer),
                                     cssColor(theme.colorScheme.errorContainer))
                                .arg(scale.px(12)));
    column->addWidget(noStore_);
  }

  code_ = new QPlainTextEdit;
  code_->setObjectName(QStringLiteral("embedSnippet"));
  code_->setReadOnly(true);
  // Comes after setReadOnly(), which sets these flags itself. With the keyboard flag the text can
  // also be selected without a mouse.
  code_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Long lines wrap rather than hide behind a second scroll bar in a narrow window.
  code_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // An address in the snippet may have no space to break at, so a line may also break inside a
  // word.
  code_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Code reads left to right whatever the interface language.
  code_->setLayoutDirection(Qt::LeftToRight);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(scale.px(14));
  // The font must be set before the height below is measured, because fontMetrics() follows the
  // widget's font.
  code_->setFont(mono);
  // The longer (script) form whole in a wide window. The height goes into the
  // style sheet: the theme's rule for input fields sets a minimum height of
  // its own, which would otherwise replace a fixed one.
  const int snippetHeight =
      code_->fontMetrics().lineSpacing() * 15 + int(code_->document()->documentMargin() * 2) + scale.px(16);
  // One value fills both the minimum and the maximum, which fixes the height. With a line spacing
  // of 17, a document margin of 4 and unscaled pixels it is 17 * 15 + 8 + 16 = 279.
  code_->setStyleSheet(QStringLiteral("QPlainTextEdit#embedSnippet { background: %1; color: %2; border: none; "
                                      "border-radius: %3px; padding: %4px; min-height: %5px; max-height: %5px; }")
                           .arg(cssColor(withOpacity(theme.colorScheme.surfaceVariant, 60)),
                                cssColor(theme.colorScheme.onSurface))
                           .arg(scale.px(12))
                           .arg(scale.px(8))
                           .arg(snippetHeight));
  column->addWidget(code_);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  copy_ = new QPushButton(texts.copyCode());
  copy_->setObjectName(QStringLiteral("embedCopy"));
  setThemeRole(copy_, ThemeRole::filledButton);
  copy_->setIcon(lineIcon(LineIcon::copy, theme.colorScheme.onPrimary, scale.px(18)));
  // Set once, as host_ does not change after construction.
  copy_->setEnabled(host_.has_value());
  connect(copy_, &QPushButton::clicked, this, &EmbedCodeSetupDialog::copySnippet);
  actions->addWidget(copy_);
  column->addLayout(actions);

  // Fills the view for the first time; none of the starting values above went through a handler.
  refresh();
}

EmbedCodeSetupDialog::~EmbedCodeSetupDialog() = default;

// Without a host an empty one is passed on, so the view still has a text to show although it
// cannot be copied.
QString EmbedCodeSetupDialog::snippet() const {
  return embedCode(settings_, host_.value_or(QString()), productId_);
}

// The handlers are connected before code_ is created, hence the null check. The whole text is
// replaced, so a selection in the view is lost at the next change.
void EmbedCodeSetupDialog::refresh() {
  if (code_) code_->setPlainText(snippet());
}

void EmbedCodeSetupDialog::copySnippet() {
  // A snippet without the store's host would load nothing on the merchant's site.
  if (!host_) return;
  // Made anew from the settings, not read back from the view. When copying fails the dialog stays
  // open, and the text can still be selected by hand.
  if (!copyToClipboard(clipboard_, snippet())) {
    SnackbarContextX::showErrorSnackBar(this, copyFailedText());
    return;
  }
  SnackbarContextX::showInfoSnackBar(this, embedTexts().codeCopied());
  dismiss();
}

EmbedCodeSetupDialog* showEmbedCodeSetupDialog(QWidget* context, const QString& productId,
                                               const quelva::Store* currentStore) {
  return showEmbedCodeSetupDialog(context, productId, currentStore, nativeClipboard());
}

// The host is taken from the store here, once; a switch to another store does not reach a dialog
// that is already open.
EmbedCodeSetupDialog* showEmbedCodeSetupDialog(QWidget* context, const QString& productId,
                                               const quelva::Store* currentStore, ClipboardService& clipboard) {
  return new EmbedCodeSetupDialog(context, productId, embedHost(currentStore), clipboard);
}

}  // namespace ravureda

#include "moc_embed_code_setup_dialog.cpp"
