/*
 * Builds the forms for a product's offer and add-on and opens either one in a side panel, as a
 * coroutine that yields the finished record or none. The panel object makes a form shell, the
 * shell calls buildFields with its form key, and the fields made there register their checks on
 * that key. When the shell reports success, the panel reads its widgets through fields(), turns
 * them into a record and passes it to a callback, which stores it in a slot shared with the
 * waiting coroutine and then dismisses the panel. Closing wakes the coroutine, which returns what
 * the slot holds, so a cancelled form gives none. Each panel also remembers the values it opened
 * with, to tell whether it holds an unsaved draft. The record only goes back to the caller; it is
 * not sent anywhere from here.
 */
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"

#include "quelva/files/file_object.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCheckBox>
#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace ravureda {
namespace {

constexpr double kModifierFormWidth = 420;
// Used twice: as the greatest height asked of the media picker, and, scaled, as both sides of the
// square in which the add-on form shows the photo.
constexpr int kAddonPhotoHeight = 120;

// These helpers ask for the current translations at each call instead of keeping them, so a text
// function that runs again after a change of language reads the new words.
const Translations& modifierFormTexts() { return LocaleSettings::instance().currentTranslations(); }
const auto& modifierEditorTexts() { return modifierFormTexts().merchantStoreProductsCreateView(); }
const auto& offerTexts() { return modifierEditorTexts().offers(); }
const auto& addonTexts() { return modifierEditorTexts().addons(); }
const auto& modifierFixedTexts() { return modifierEditorTexts().fixedTexts(); }

// Keeps no state between calls, which is why a single shared instance can serve several forms.
class LibraryAddonPhotoOpener final : public AddonPhotoOpener {
 public:
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget* context, QString folder) override {
    MediaPickerOptions options;
    options.allowMultiSelect = false;
    options.allowCompression = false;
    // The form shows the photo in a square, so the picker is asked for the same shape.
    options.aspectRatio = 1;
    options.maxHeight = kAddonPhotoHeight;
    options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("gif"), QStringLiteral("webp")};
    const std::optional<QList<quelva::FileObject>> files = co_await showMediaPicker(context, folder, options);
    // A picker that gives no list and one that gives an empty list are treated alike: no photo was
    // chosen. The check also guards the first() below, which must not be called on an empty list.
    if (!files || files->isEmpty()) co_return std::nullopt;
    const QString url = files->first().url();
    co_return url;
  }
};

// Keeps the suffix label at the trailing end inside its line edit.
class ModifierSuffixPlacer final : public QObject {
 public:
  // The edit is the parent, so the placer goes away with it and the raw pointer to the edit stays
  // valid for as long as events can arrive. The suffix must live as long too; it is made as a
  // child of the same edit.
  ModifierSuffixPlacer(QLineEdit* edit, QLabel* suffix) : QObject(edit), edit_(edit), suffix_(suffix) {
    edit->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The position depends on the edit's width, its height and its reading direction, so these two
    // events are the ones that call for a new placing.
    if (watched == edit_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) {
      place();
    }
    // The event is only watched, never consumed: the edit still has to handle its own resize.
    return false;
  }
  // Puts the label one gap from the trailing edge and reserves that room in the edit's text
  // margin, so typed text does not run beneath it. At scale 1 in an edit 200 wide, a suffix 20
  // wide goes to x = 200 - 20 - 10 = 170 and the right margin becomes 30; reading right to left,
  // it goes to x = 10 and the left margin becomes 30.
  void place() {
    const QSize hint = suffix_->sizeHint();
    const int gap = UiScale::instance().px(10);
    const bool rtl = edit_->layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? gap : edit_->width() - hint.width() - gap;
    // The suffix is a child of the edit, so these coordinates count from the edit's own corner. An
    // edit 40 high with a label 16 high gives y = 12.
    suffix_->setGeometry(x, (edit_->height() - hint.height()) / 2, hint.width(), hint.height());
    QMargins margins = edit_->textMargins();
    if (rtl) margins.setLeft(hint.width() + gap);
    else margins.setRight(hint.width() + gap);
    edit_->setTextMargins(margins);
  }

 private:
  QLineEdit* edit_;
  QLabel* suffix_;
};

// Lets typing and pasting go up to `limit` characters without cutting a
// longer text that the field was opened with: such a text is refused on
// submit, so the merchant sees why and shortens it.
void limitModifierTyping(QLineEdit* edit, int limit) {
  // The maximum follows a too long text down but never goes below the limit. With a limit of 100
  // and an opening text of 130, the maximum is 130, so nothing can be added; cut to 120 it becomes
  // 120, and from 100 down it stays at 100.
  const auto fit = [edit, limit](const QString& text) { edit->setMaxLength(std::max<int>(limit, int(text.size()))); };
  // Run once by hand because textChanged has not fired for the opening text. That text must
  // already be in the edit: set afterwards, a longer one would be cut by setMaxLength.
  fit(edit->text());
  QObject::connect(edit, &QLineEdit::textChanged, edit, fit);
}

// Keeps of what is typed or pasted the leading part that is a price.
void filterModifierPriceTyping(QLineEdit* edit) {
  // textEdited comes only from the merchant's own editing, not from setText, so the correction
  // below does not call this again, and a price put in by the code is left as it is.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString kept = filterModifierPrice(text);
    // Written back only if something was dropped, because setText moves the cursor to the end and
    // clears the undo history, which would disturb ordinary typing in the middle of a price.
    if (kept != text) edit->setText(kept);
  });
}

void digitsOnlyModifierField(QLineEdit* edit) {
  // The star lets the empty text match too, so a quantity can be cleared. The pattern sets no
  // upper bound on the number of digits.
  static const QRegularExpression digits(QStringLiteral("\\d*"));
  // setValidator does not take ownership, so the edit is made the validator's parent and deletes
  // it.
  edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

// A caption at the reading start of the layout whatever the direction of its
// own text, on the new side after a change of language.
void modifierStartAligned(QLabel* label) { placeDataTextAtStart(*label); }

FormTextField* modifierField(FormKey& key, FormText label, const QString& name, QList<FieldCheck> checks,
                             const QString& text) {
  // Read before the label function is moved into the field below; it is then the only means of
  // finding the field's caption among its child labels.
  const QString shown = label.text();
  // With no checks the field gets an empty validator, as for the add-on's stock and minimum.
  auto* field = new FormTextField(key, std::move(label), name, checks.isEmpty() ? FormTextField::Validator{}
                                                                                : fieldValidator(std::move(checks)));
  // The opening text goes in here, before the callers set a typing limit or a price filter, so
  // neither of them alters it.
  field->edit()->setText(text);
  for (QLabel* caption : field->findChildren<QLabel*>())
    if (caption->text() == shown) modifierStartAligned(caption);
  return field;
}

// Runs after every field's own check: marks the fields whose check failed.
void markModifierFieldErrors(FormKey& key, QList<FormTextField*> fields) {
  // Weak pointers, because the check stays with the form key and could run after a field has been
  // deleted; such a field is passed over.
  QList<QPointer<FormTextField>> kept;
  for (FormTextField* field : fields) kept.append(field);
  // Always answers true: it only paints the error state from the message each field's own check
  // has left, and blocks nothing. It must therefore be added after the fields have registered
  // their checks, at the end of buildFields.
  key.addValidator([kept] {
    for (const QPointer<FormTextField>& field : kept) {
      if (field) setFieldError(field->edit(), !field->message().isEmpty());
    }
    return true;
  });
}

// The tinted band at the top: the icon, the title and the line below it.
QWidget* modifierFormHeader(const Theme& theme, LineIcon icon, FormText title, FormText line, QLabel** titleLabel) {
  // The heading label is handed back through titleLabel, so that the panel can hold on to it.
  const UiScale& scale = UiScale::instance();
  auto* band = new QFrame;
  band->setObjectName(QStringLiteral("modifierFormHeader"));
  // The rule names this one object. A QLabel is a QFrame as well, so a plain QFrame rule would
  // also give the labels inside the band its background and round corners.
  band->setStyleSheet(QStringLiteral("QFrame#modifierFormHeader { background: %1; border-radius: %2px; }")
                          .arg(cssColor(withOpacity(theme.colorScheme.primaryContainer, 60)))
                          .arg(scale.px(16)));
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(scale.margins(14));
  row->setSpacing(scale.px(12));
  auto* tile = new QFrame;
  tile->setObjectName(QStringLiteral("modifierFormHeaderIcon"));
  tile->setFixedSize(scale.size(40, 40));
  tile->setStyleSheet(QStringLiteral("QFrame#modifierFormHeaderIcon { background: %1; border-radius: %2px; }")
                          .arg(cssColor(theme.colorScheme.primary))
                          .arg(scale.px(12)));
  auto* tileLayout = new QVBoxLayout(tile);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  tileLayout->addWidget(new LineIconWidget(icon, theme.colorScheme.onPrimary, scale.px(22)), 0, Qt::AlignCenter);
  row->addWidget(tile);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  auto* heading = new QLabel;
  heading->setObjectName(QStringLiteral("modifierFormTitle"));
  heading->setTextFormat(Qt::PlainText);
  TextStyle headingStyle = theme.textTheme.titleMedium;
  headingStyle.weight = 700;
  heading->setFont(scale.font(headingStyle));
  auto* below = new QLabel;
  below->setTextFormat(Qt::PlainText);
  // Title and line are functions, not strings: they are moved into the binding so that they can be
  // asked again when the language changes. The band is the object the binding belongs to, and both
  // labels are its children.
  bindTexts(band, [heading, below, title = std::move(title), line = std::move(line)] {
    heading->setText(title.text());
    below->setText(line.text());
  });
  below->setFont(scale.font(theme.textTheme.bodySmall));
  // The muted colour is adjusted for reading on the band's tint, so the colour and the opacity of
  // 60 here have to match those of the band's background above.
  below->setStyleSheet(QStringLiteral("color: %1;").arg(
      cssColor(theme.readable(theme.roles.mutedText, withOpacity(theme.colorScheme.primaryContainer, 60)))));
  texts->addWidget(heading);
  texts->addWidget(below);
  row->addLayout(texts, 1);
  *titleLabel = heading;
  return band;
}

// Fields side by side in equal parts of the width, however long their captions.
QWidget* modifierFieldRow(const QList<QWidget*>& fields) {
  // The returned row takes over the fields, since adding them to its layout makes them its
  // children.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(UiScale::instance().px(8));
  for (QWidget* field : fields) {
    // Ignored leaves the field's size hint out of the reckoning, so equal stretch gives equal
    // widths. In a row 300 wide with a gap of 8, two fields get 146 each; with their hints
    // counted, a longer caption would claim more.
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(field, 1, Qt::AlignTop);
  }
  return row;
}


// The shell wants an asynchronous submit with a result. These forms have nothing to wait for, so
// it succeeds at once and the record travels by the shell's succeeded signal instead.
QCoro::Task<QVariant> modifierFormAccepted() { co_return QVariant(true); }

// The shell of both forms: no header of its own (the band stands in the
// content), Cancel and the submit button with its icon.
FormShell* modifierFormShell(bool editing, std::function<QWidget*(FormKey&)> builder) {
  // The builder is kept by the shell and captures the panel, so the shell must not outlive it;
  // both panels make the shell part of their own layout. The button reads "save" for an existing
  // record and "add" for a new one, fixed when the shell is made, while its wording still follows
  // the language.
  FormShell::Options options;
  options.showHeader = false;
  options.builder = std::move(builder);
  options.onSubmit = [] { return modifierFormAccepted(); };
  options.submitLabel = editing ? FormText([] { return modifierFormTexts().app().general().save(); })
                                 : FormText([] { return modifierFormTexts().app().general().add(); });
  return embeddedForm(std::move(options));
}

template <typename Record>
QCoro::Task<std::optional<Record>> modifierFormResult(QPointer<PanelRoute> route,
                                                      std::shared_ptr<std::optional<Record>> submitted) {
  // Waits only for a panel that is still there and open. A closed signal that has already been
  // sent would not come again, and waiting for it would never end.
  if (route && !route->isClosed()) co_await qCoro(route.data(), &ModalOverlay::closed);
  std::optional<Record> record = *submitted;
  co_return record;
}

// Opens the form that `build` makes (given its submit and cancel actions) in
// the standard panel frame; the submitted record is kept for the caller.
template <typename Record, typename Build>
QCoro::Task<std::optional<Record>> showModifierFormPanel(QWidget* context, const Build& build) {
  // Not a coroutine itself, so the panel is opened during the call and the references to context
  // and build are used up before it returns. The slot is shared because both the submit callback
  // and the waiting coroutine need it, and either may be the last to let go.
  auto submitted = std::make_shared<std::optional<Record>>();
  PanelRoute* opened = showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // The offer or add-on form it shows names its draft itself.
    route.holdsNoDraft();
    // The callbacks are held by the form and may run when the route is already gone, so they check
    // a weak pointer before dismissing it.
    QPointer<PanelRoute> routePointer(&route);
    QWidget* form = build(
        std::function<void(const Record&)>([routePointer, submitted](const Record& record) {
          *submitted = record;
          // The record is stored before the dismissal: closing wakes the waiting coroutine, which
          // reads the slot straight away and would otherwise find it empty.
          if (routePointer) routePointer->dismiss();
        }),
        std::function<void()>([routePointer] {
          // The slot is left empty, and that is how the caller learns that the form was cancelled.
          if (routePointer) routePointer->dismiss();
        }));
    StandardPanelContent::Options options;
    options.width = kModifierFormWidth;
    return new StandardPanelContent(route, form, options);
  });
  // The slot and a weak route pointer go in by value, since the coroutine reads them long after
  // this function has returned.
  return modifierFormResult<Record>(QPointer<PanelRoute>(opened), submitted);
}

}  // namespace

QPixmap addonPhotoCover(const QImage& image, int size, double radius) {
  QPixmap cover(size, size);
  // A new pixmap has undefined contents; cleared to transparent, it lets the background show
  // outside the rounded corners.
  cover.fill(Qt::transparent);
  QPainter painter(&cover);
  painter.setRenderHint(QPainter::Antialiasing);
  paintVariantsCover(painter, QRectF(0, 0, size, size), image, radius);
  // Painting is ended explicitly so that no painter is still active on the pixmap when it is
  // returned.
  painter.end();
  return cover;
}

AddonPhotoOpener& mediaLibraryAddonPhotoOpener() {
  // Made at the first call and kept until the program ends, so the reference may be stored, as
  // AddonFormPanel does.
  static LibraryAddonPhotoOpener opener;
  return opener;
}

// Frames a group of fields under an icon and a heading. The children are placed in the order given
// and become children of the card, which then deletes them.
QFrame* addonSectionCard(const Theme& theme, LineIcon icon, FormText title, const QList<QWidget*>& children) {
  const UiScale& scale = UiScale::instance();
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("addonSectionCard"));
  card->setStyleSheet(QStringLiteral("QFrame#addonSectionCard { border: 1px solid %1; border-radius: %2px; }")
                          .arg(cssColor(withOpacity(theme.colorScheme.outlineVariant, 70)))
                          .arg(scale.px(14)));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(14));
  column->setSpacing(scale.px(12));
  auto* header = new QHBoxLayout;
  header->setSpacing(scale.px(10));
  auto* tile = new QFrame;
  tile->setObjectName(QStringLiteral("addonSectionIcon"));
  tile->setFixedSize(scale.size(30, 30));
  tile->setStyleSheet(QStringLiteral("QFrame#addonSectionIcon { background: %1; border-radius: %2px; border: none; }")
                          .arg(cssColor(withOpacity(theme.colorScheme.primary, 12)))
                          .arg(scale.px(8)));
  auto* tileLayout = new QVBoxLayout(tile);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  tileLayout->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, scale.px(18)), 0, Qt::AlignCenter);
  header->addWidget(tile);
  auto* heading = new QLabel;
  bindTexts(heading, [heading, title = std::move(title)] { heading->setText(title.text()); });
  heading->setTextFormat(Qt::PlainText);
  QFont bold = scale.font(theme.textTheme.titleSmall);
  bold.setBold(true);
  heading->setFont(bold);
  header->addWidget(heading, 1);
  column->addLayout(header);
  for (QWidget* child : children) column->addWidget(child);
  return card;
}

// Adds up to three things to a finished field: an icon at the leading end, a suffix inside the
// edit, and a footer with help and a counter below it. Call it once per field, as each call adds
// new widgets, and after the opening text is set, so that the counter starts from it.
void addonInputDecoration(const Theme& theme, FormTextField* field, const AddonInputDecoration& decoration) {
  const UiScale& scale = UiScale::instance();
  QLineEdit* edit = field->edit();
  edit->addAction(lineIcon(decoration.icon, theme.colorScheme.onSurfaceVariant, scale.px(18)),
                  QLineEdit::LeadingPosition);
  if (!decoration.suffix.isEmpty()) {
    // The store's currency symbol: data, kept in its own direction.
    auto* suffix = new QLabel(isolatedText(decoration.suffix), edit);
    // A child of the edit, so it lies on top of the field and is not part of any layout;
    // ModifierSuffixPlacer moves it. Its transparent background lets the field's own colour
    // through.
    suffix->setObjectName(QStringLiteral("modifierFieldSuffix"));
    suffix->setTextFormat(Qt::PlainText);
    suffix->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(theme.roles.mutedText)));
    (new ModifierSuffixPlacer(edit, suffix))->place();
  }
  // With neither help nor counter there is no footer at all, so the field does not grow by an
  // empty line.
  if (decoration.helpText.isEmpty() && !decoration.counterLimit) return;
  auto* footer = new QWidget;
  footer->setObjectName(QStringLiteral("modifierFieldFooter"));
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(scale.px(4), 0, scale.px(4), 0);
  const QString muted = QStringLiteral("color: %1;").arg(cssColor(theme.roles.mutedText));
  auto* help = new QLabel;
  bindTexts(help, [help, text = decoration.helpText] { help->setText(text.text()); });
  help->setObjectName(QStringLiteral("modifierFieldHelp"));
  help->setTextFormat(Qt::PlainText);
  help->setWordWrap(true);
  help->setFont(scale.font(theme.textTheme.bodySmall));
  help->setStyleSheet(muted);
  modifierStartAligned(help);
  // Added even when only a counter is wanted, as for the subtitles: the empty label takes the free
  // width and pushes the counter to the trailing end.
  row->addWidget(help, 1);
  if (decoration.counterLimit) {
    auto* counter = new QLabel;
    counter->setObjectName(QStringLiteral("modifierFieldCounter"));
    counter->setFont(scale.font(theme.textTheme.bodySmall));
    counter->setStyleSheet(muted);
    // Copied out because the decoration is often a temporary of the caller's, while the lambda
    // below runs at each later change of the text.
    const int limit = *decoration.counterLimit;
    // Shows the length against the limit, such as "12/100". It can pass the limit: a text of 130
    // that the field was opened with reads "130/100" until it is shortened.
    const auto count = [counter, limit](const QString& text) {
      counter->setText(QString::number(text.size()) + u'/' + QString::number(limit));
    };
    count(edit->text());
    // The counter is the connection's context, so the connection ends when the counter is deleted.
    QObject::connect(edit, &QLineEdit::textChanged, counter, count);
    row->addWidget(counter, 0, Qt::AlignTop);
  }
  // Only here does the footer get a parent; it goes below what the field's layout already holds.
  field->layout()->addWidget(footer);
}

// Without an offer the form is for a new one; with an offer it edits a copy, and the caller's
// object stays as it was until onSubmit delivers the result.
OfferFormPanel::OfferFormPanel(std::optional<quelva::ProductOffer> offer, QString currencySymbol,
                               std::function<void(const quelva::ProductOffer&)> onSubmit,
                               std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), offer_(std::move(offer)), currencySymbol_(std::move(currencySymbol)),
      onSubmit_(std::move(onSubmit)) {
  setObjectName(QStringLiteral("offerFormPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // offer_ has to be set by now: it decides the button's wording, and buildFields takes the
  // opening values from it.
  shell_ = modifierFormShell(offer_.has_value(), [this](FormKey& key) { return buildFields(key); });
  layout->addWidget(shell_);
  connect(shell_, &FormShell::cancelled, this, [onCancel = std::move(onCancel)] {
    if (onCancel) onCancel();
  });
  connect(shell_, &FormShell::succeeded, this, [this] {
    // Set before the callback, which may dismiss the panel: from here on the draft question below
    // answers that nothing is unsaved.
    submitted_ = true;
    // The opened offer, or a blank one, serves as the base on which the typed fields are applied.
    if (onSubmit_) onSubmit_(offerFromForm(offer_.value_or(quelva::ProductOffer{}), fields()));
  });
  // Names the draft only while the fields differ from those the form opened with, and gives an
  // empty text otherwise. Typing a word and deleting it again leaves no draft, and neither does
  // the code drawn for a new offer, since that code is among the opening values.
  OpenDrafts::instance().add(this, [this] {
    return !submitted_ && openedWith_ && fields() != *openedWith_
               ? modifierFormTexts().app().desktopUpdate().unsavedOnQuit().offer()
               : QString();
  });
}

// Creates all the input widgets and stores them in members that fields(), the event filter and
// showEvent use, so those depend on this having run. The widgets are filled from the stored offer.
QWidget* OfferFormPanel::buildFields(FormKey& key) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const OfferFormFields initial = offerFormFields(offer_, newOfferCode());
  // Taken from the first build only, so a later one could not shift the point against which
  // unsaved changes are measured.
  if (!openedWith_) openedWith_ = initial;
  const bool editing = offer_.has_value();

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(14));
  column->addWidget(modifierFormHeader(
      theme, LineIcon::label, [editing] { return editing ? offerTexts().editOffer() : offerTexts().newOffer(); },
      [editing] { return editing ? offerTexts().updateSave() : offerTexts().codeTitlePrice(); }, &headerTitle_));

  // The code in a bordered box with the button that draws a new one.
  code_ = modifierField(key, [] { return offerTexts().offerCode(); }, QStringLiteral("code"), offerCodeChecks(),
                        initial.code);
  // The box around the code and its button draws the border, so the edit inside gives up its own.
  code_->edit()->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(scale.px(15));
  mono.setWeight(QFont::DemiBold);
  mono.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  code_->edit()->setFont(mono);
  newCode_ = new QPushButton;
  newCode_->setObjectName(QStringLiteral("offerNewCodeButton"));
  setThemeRole(newCode_, ThemeRole::outlinedButton);
  newCode_->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.primary, scale.px(16)));
  // Replaces whatever is in the field. A code other than the opening one counts as a change, so
  // pressing this on an untouched form makes it a draft.
  connect(newCode_, &QPushButton::clicked, this, [this] { code_->edit()->setText(newOfferCode()); });
  auto* codeBox = new QFrame;
  codeBox->setObjectName(QStringLiteral("offerCodeBox"));
  codeBox->setStyleSheet(QStringLiteral("QFrame#offerCodeBox { border: 1px solid %1; border-radius: %2px; }")
                             .arg(cssColor(theme.colorScheme.outline))
                             .arg(scale.px(12)));
  auto* codeRow = new QHBoxLayout(codeBox);
  codeRow->setContentsMargins(scale.margins(10, 6, 10, 6));
  codeRow->addWidget(code_, 1);
  codeRow->addWidget(newCode_, 0, Qt::AlignVCenter);

  title_ = modifierField(key, [] { return offerTexts().offerTitle(); }, QStringLiteral("title"), offerTitleChecks(),
                         initial.title);
  // The same 100 is given to the counter on the next line; the two have to be changed together.
  limitModifierTyping(title_->edit(), 100);
  addonInputDecoration(theme, title_, {LineIcon::title, 100, [] { return offerTexts().shownCustomer(); }, {}});
  subtitle_ = modifierField(key, [] { return offerTexts().offerDescriptionOptional(); }, QStringLiteral("subtitle"),
                            modifierSubtitleChecks(), initial.subtitle);
  limitModifierTyping(subtitle_->edit(), 200);
  addonInputDecoration(theme, subtitle_, {LineIcon::textFields, 200, {}, {}});
  column->addWidget(addonSectionCard(theme, LineIcon::label, [] { return offerTexts().offerInfo(); },
                                     {codeBox, title_, subtitle_}));

  price_ = modifierField(key, [] { return offerTexts().offerPrice(); }, QStringLiteral("price"), offerPriceChecks(),
                         initial.price);
  // Only a hint to on-screen keyboards; it keeps nothing out. The filter on the next line does
  // that.
  price_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  filterModifierPriceTyping(price_->edit());
  addonInputDecoration(theme, price_,
                       {LineIcon::payments, std::nullopt, [] { return modifierFixedTexts().offerPriceHelp(); },
                        currencySymbol_});
  minQuantity_ = modifierField(key, [] { return modifierFixedTexts().minimumQuantity(); },
                               QStringLiteral("minQuantity"), offerMinQuantityChecks(), initial.minQuantity);
  digitsOnlyModifierField(minQuantity_->edit());
  addonInputDecoration(theme, minQuantity_, {LineIcon::arrowUp, std::nullopt, {}, {}});
  // The maximum's check reads the minimum when the check runs, not now, so a minimum changed after
  // the maximum is still compared correctly. If the field is gone, the check gets an empty text.
  QPointer<FormTextField> minimum(minQuantity_);
  maxQuantity_ = modifierField(key, [] { return modifierFixedTexts().maximumQuantity(); }, QStringLiteral("maxQuantity"),
                               modifierMaximumChecks([minimum] { return minimum ? minimum->text() : QString(); }),
                               initial.maxQuantity);
  digitsOnlyModifierField(maxQuantity_->edit());
  addonInputDecoration(theme, maxQuantity_, {LineIcon::unfold, std::nullopt, {}, {}});

  // The free delivery tile: tinted while on; a tap anywhere flips it.
  auto* tile = new QFrame;
  tile->setObjectName(QStringLiteral("offerFreeShippingTile"));
  auto* tileRow = new QHBoxLayout(tile);
  tileRow->setContentsMargins(scale.margins(12, 8, 12, 8));
  tileRow->setSpacing(scale.px(12));
  tileRow->addWidget(new LineIconWidget(LineIcon::box, theme.colorScheme.primary, scale.px(22)));
  auto* tileTexts = new QVBoxLayout;
  tileTexts->setSpacing(0);
  auto* tileTitle = new QLabel;
  tileTitle->setTextFormat(Qt::PlainText);
  QFont semibold = tileTitle->font();
  semibold.setWeight(QFont::DemiBold);
  tileTitle->setFont(semibold);
  auto* tileLine = new QLabel;
  tileLine->setTextFormat(Qt::PlainText);
  tileLine->setWordWrap(true);
  tileLine->setFont(scale.font(theme.textTheme.bodySmall));
  tileLine->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.roles.mutedText)));
  tileTexts->addWidget(tileTitle);
  tileTexts->addWidget(tileLine);
  tileRow->addLayout(tileTexts, 1);
  freeShipping_ = new QCheckBox;
  freeShipping_->setObjectName(QStringLiteral("offerFreeShippingSwitch"));
  freeShipping_->setChecked(initial.freeShipping);
  tileRow->addWidget(freeShipping_);
  // Captures a copy of the theme, not the reference, because it runs at later toggles, long after
  // this function has ended. While on, the tile has a border in the primary colour and a faint
  // fill; while off, a pale outline and no fill.
  const auto tint = [tile, theme](bool on) {
    tile->setStyleSheet(QStringLiteral("QFrame#offerFreeShippingTile { border: 1px solid %1; border-radius: %2px; "
                                       "background: %3; }")
                            .arg(cssColor(on ? theme.colorScheme.primary : withOpacity(theme.colorScheme.outline, 40)))
                            .arg(UiScale::instance().px(12))
                            .arg(cssColor(on ? withOpacity(theme.colorScheme.primary, 10) : QColor(Qt::transparent))));
  };
  // Called by hand for the first look: the box was set before the signal is connected, so toggled
  // does not report the opening state.
  tint(initial.freeShipping);
  connect(freeShipping_, &QCheckBox::toggled, tile, tint);
  // The labels and the icon do not take mouse clicks, so these reach the tile and are seen in
  // eventFilter.
  tile->installEventFilter(this);
  tile->setCursor(Qt::PointingHandCursor);
  freeShippingTile_ = tile;

  column->addWidget(addonSectionCard(theme, LineIcon::payments, [] { return offerTexts().priceTerms(); },
                                     {price_, modifierFieldRow({minQuantity_, maxQuantity_}), tile}));
  // Comes last because it copies the field pointers, which must have been set by then, and because
  // its check has to follow theirs.
  markModifierFieldErrors(key, {code_, title_, subtitle_, price_, minQuantity_, maxQuantity_});
  // The form's own words beside its fields' captions; what is typed stays.
  bindTexts(body, [this, tileTitle, tileLine] {
    code_->edit()->setPlaceholderText(modifierFixedTexts().offerCodeHint());
    newCode_->setText(modifierFormTexts().app().general().badges().new_());
    tileTitle->setText(offerTexts().freeDelivery());
    tileLine->setText(offerTexts().enableFreeDeliveryOffer());
    freeShipping_->setAccessibleName(offerTexts().freeDelivery());
  });
  return body;
}

// Returns the texts as typed, unchecked and unconverted. The draft question calls it at any time,
// so the result may hold an unfinished price or a blank title.
OfferFormFields OfferFormPanel::fields() const {
  OfferFormFields fields;
  fields.code = code_->text();
  fields.title = title_->text();
  fields.subtitle = subtitle_->text();
  fields.price = price_->text();
  fields.minQuantity = minQuantity_->text();
  fields.maxQuantity = maxQuantity_->text();
  fields.freeShipping = freeShipping_->isChecked();
  return fields;
}

bool OfferFormPanel::eventFilter(QObject* watched, QEvent* event) {
  // Flipping the box emits toggled, which in turn recolours the tile. A left click on the box is
  // handled by the box and does not travel up to the tile, so it is not flipped twice. The event
  // is still passed on.
  if (watched == freeShippingTile_ && event->type() == QEvent::MouseButtonRelease) freeShipping_->toggle();
  return QWidget::eventFilter(watched, event);
}

void OfferFormPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event also comes when a hidden or minimised window returns. Only the first one moves
  // the cursor, so later ones do not take it from the field being edited.
  if (focused_) return;
  focused_ = true;
  code_->edit()->setFocus();
}

// The opener is kept as a reference, not owned, so it has to outlive the panel. Without an add-on
// the form is for a new one.
AddonFormPanel::AddonFormPanel(std::optional<quelva::ProductAddon> addon, QString currencySymbol,
                               std::optional<QString> productId, AddonPhotoOpener& photos,
                               std::function<void(const quelva::ProductAddon&)> onSubmit,
                               std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), addon_(std::move(addon)), currencySymbol_(std::move(currencySymbol)),
      productId_(std::move(productId)), photos_(photos), onSubmit_(std::move(onSubmit)) {
  setObjectName(QStringLiteral("addonFormPanel"));
  // The photo has no input widget to hold it, so its address lives in the panel; fields() reads it
  // from here and renderPhoto shows it.
  photoUrl_ = addon_ ? addon_->photoUrl : std::nullopt;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  shell_ = modifierFormShell(addon_.has_value(), [this](FormKey& key) { return buildFields(key); });
  layout->addWidget(shell_);
  connect(shell_, &FormShell::cancelled, this, [onCancel = std::move(onCancel)] {
    if (onCancel) onCancel();
  });
  connect(shell_, &FormShell::succeeded, this, [this] {
    // As with the offer, this precedes the callback so that a form being dismissed no longer
    // counts as a draft.
    submitted_ = true;
    if (onSubmit_) onSubmit_(addonFromForm(addon_.value_or(quelva::ProductAddon{}), fields()));
  });
  OpenDrafts::instance().add(this, [this] {
    return !submitted_ && openedWith_ && fields() != *openedWith_
               ? modifierFormTexts().app().desktopUpdate().unsavedOnQuit().addon()
               : QString();
  });
  // Needs the photo label and the remove button that buildFields creates, so it can only follow
  // the making of the shell.
  renderPhoto();
}

// Lays out the photo, the texts and the numbers. Unlike the text fields, the photo is not filled
// in here: the constructor does that afterwards through renderPhoto.
QWidget* AddonFormPanel::buildFields(FormKey& key) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const AddonFormFields initial = addonFormFields(addon_);
  if (!openedWith_) openedWith_ = initial;
  const bool editing = addon_.has_value();

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(14));
  column->addWidget(modifierFormHeader(
      theme, LineIcon::shoppingBag, [editing] { return editing ? addonTexts().editAddon() : addonTexts().addNew(); },
      [editing] {
        return editing ? modifierFixedTexts().addonUpdateSave() : modifierFixedTexts().addonPhotoTitlePrice();
      },
      &headerTitle_));

  // The photo: its picture (or an empty square) and the two actions.
  auto* image = new QWidget;
  image->setObjectName(QStringLiteral("addonImageField"));
  auto* imageColumn = new QVBoxLayout(image);
  imageColumn->setContentsMargins(0, 0, 0, 0);
  auto* imageLabel = new QLabel;
  imageLabel->setTextFormat(Qt::PlainText);
  imageColumn->addWidget(imageLabel);
  // The picture and its actions side by side, or the actions under the
  // picture where the row cannot give the button its whole label.
  auto* imageRow = new StackingRow;
  photo_ = new QLabel;
  photo_->setObjectName(QStringLiteral("addonPhoto"));
  photo_->setFixedSize(scale.size(kAddonPhotoHeight, kAddonPhotoHeight));
  photo_->setAlignment(Qt::AlignCenter);
  imageRow->addWidget(photo_);
  auto* actionsBox = new QWidget;
  auto* actions = new QVBoxLayout(actionsBox);
  actions->setContentsMargins(0, 0, 0, 0);
  pickPhoto_ = new QPushButton;
  pickPhoto_->setObjectName(QStringLiteral("addonPickPhoto"));
  setThemeRole(pickPhoto_, ThemeRole::outlinedButton);
  pickPhoto_->setIcon(lineIcon(LineIcon::upload, theme.colorScheme.primary, scale.px(16)));
  // The returned task is dropped, but a QCoro coroutine runs on without it. Nothing ties it to the
  // panel, so pickPhoto checks for itself whether the panel still exists.
  connect(pickPhoto_, &QPushButton::clicked, this, [this] { pickPhoto(); });
  removePhoto_ = new QPushButton;
  removePhoto_->setObjectName(QStringLiteral("addonRemovePhoto"));
  setThemeRole(removePhoto_, ThemeRole::textButton);
  removePhoto_->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(16)));
  connect(removePhoto_, &QPushButton::clicked, this, [this] {
    // Only the form's address is cleared. The redraw also takes a new ticket, so a picture still
    // loading cannot reappear after the removal.
    photoUrl_.reset();
    renderPhoto();
  });
  actions->addStretch(1);
  actions->addWidget(pickPhoto_);
  actions->addWidget(removePhoto_);
  actions->addStretch(1);
  imageRow->addWidget(actionsBox, 1);
  imageColumn->addLayout(imageRow);

  title_ = modifierField(key, [] { return addonTexts().addonTitle(); }, QStringLiteral("title"), addonTitleChecks(),
                         initial.title);
  limitModifierTyping(title_->edit(), 100);
  addonInputDecoration(theme, title_, {LineIcon::title, 100, {}, {}});
  subtitle_ = modifierField(key, [] { return addonTexts().addonDescription(); }, QStringLiteral("subtitle"),
                            modifierSubtitleChecks(), initial.subtitle);
  limitModifierTyping(subtitle_->edit(), 200);
  addonInputDecoration(theme, subtitle_, {LineIcon::textFields, 200, {}, {}});
  column->addWidget(addonSectionCard(theme, LineIcon::shoppingBag, [] { return modifierFixedTexts().addonInfo(); },
                                     {image, title_, subtitle_}));

  price_ = modifierField(key, [] { return addonTexts().addonPrice(); }, QStringLiteral("price"), addonPriceChecks(),
                         initial.price);
  price_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  filterModifierPriceTyping(price_->edit());
  addonInputDecoration(theme, price_,
                       {LineIcon::payments, std::nullopt, [] { return modifierFixedTexts().addonPriceHelp(); },
                        currencySymbol_});
  // Stock and minimum have no checks of their own, so both may be left blank; the maximum alone is
  // tested against the minimum.
  stock_ = modifierField(key, [] { return addonTexts().stock(); }, QStringLiteral("stock"), {}, initial.stock);
  min_ = modifierField(key, [] { return addonTexts().minimum(); }, QStringLiteral("min"), {}, initial.min);
  QPointer<FormTextField> minimum(min_);
  max_ = modifierField(key, [] { return addonTexts().maximum(); }, QStringLiteral("max"),
                       modifierMaximumChecks([minimum] { return minimum ? minimum->text() : QString(); }), initial.max);
  for (FormTextField* field : {stock_, min_, max_}) digitsOnlyModifierField(field->edit());
  addonInputDecoration(theme, stock_, {LineIcon::archive, std::nullopt, {}, {}});
  addonInputDecoration(theme, min_, {LineIcon::arrowUp, std::nullopt, {}, {}});
  addonInputDecoration(theme, max_, {LineIcon::unfold, std::nullopt, {}, {}});
  column->addWidget(addonSectionCard(theme, LineIcon::payments,
                                     [] { return modifierFixedTexts().addonPriceAndQuantities(); },
                                     {price_, modifierFieldRow({stock_, min_, max_})}));
  // Stock and minimum are left out, having no check that could fail.
  markModifierFieldErrors(key, {title_, subtitle_, price_, max_});
  bindTexts(body, [this, imageLabel] {
    imageLabel->setText(addonTexts().addonImage());
    pickPhoto_->setText(addonTexts().addonImage());
    removePhoto_->setText(modifierFormTexts().app().general().delete_());
  });
  return body;
}

AddonFormFields AddonFormPanel::fields() const {
  AddonFormFields fields;
  // Part of the comparison with the opening values, so changing just the photo already makes the
  // form a draft.
  fields.photoUrl = photoUrl_;
  fields.title = title_->text();
  fields.subtitle = subtitle_->text();
  fields.price = price_->text();
  fields.stock = stock_->text();
  fields.min = min_->text();
  fields.max = max_->text();
  return fields;
}

QCoro::Task<void> AddonFormPanel::pickPhoto() {
  // The panel can be closed and deleted while the picker is open. What the call needs is read
  // before the wait, and after it the panel is reached only through this pointer.
  QPointer<AddonFormPanel> self(this);
  const QString folder = imageFolder();
  AddonPhotoOpener& photos = photos_;
  const std::optional<QString> picked = co_await photos.pickPhoto(this, folder);
  // A closed picker keeps the photo as it was.
  if (!self || !picked) co_return;
  self->photoUrl_ = *picked;
  // Shows the placeholder at once and starts loading the new picture.
  self->renderPhoto();
}

void AddonFormPanel::renderPhoto() {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // Each call takes a new number, even one that shows no photo, and a load carries the number it
  // began with. If photo A loads as 1 and B is chosen as 2, A arriving late finds 2 in photoShown_
  // and is dropped, whichever finishes first.
  const quint64 shown = ++photoShown_;
  removePhoto_->setVisible(photoUrl_.has_value());
  const int side = scale.px(kAddonPhotoHeight);
  photo_->setStyleSheet(QStringLiteral("QLabel#addonPhoto { border: 1px dashed %1; border-radius: %2px; }")
                            .arg(cssColor(theme.colorScheme.outline))
                            .arg(scale.px(12)));
  // The placeholder is set in every case before anything loads. It stays when there is no photo,
  // during the wait, and if the picture cannot be loaded.
  photo_->setPixmap(lineIcon(LineIcon::image, theme.colorScheme.onSurfaceVariant, scale.px(36)).pixmap(scale.px(36)));
  if (!photoUrl_) return;
  QPointer<AddonFormPanel> self(this);
  const QUrl url(*photoUrl_);
  // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
  // parameters into its own frame, whereas captures belong to the lambda object, which is
  // destroyed at the end of this statement while the load may still be waiting.
  [](QPointer<AddonFormPanel> panel, QUrl address, quint64 ticket, int size) -> QCoro::Task<void> {
    const QImage image = co_await NetworkImageCache::instance().load(address);
    // A later photo took its place meanwhile, or the picture did not load.
    if (!panel || panel->photoShown_ != ticket || image.isNull()) co_return;
    // A tenth of the side matches the rounding of the dashed border: at scale 1 a side of 120
    // gives 12.
    panel->photo_->setPixmap(addonPhotoCover(image, size, size / 10.0));
  }(self, url, shown, side);
}

void AddonFormPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focused_) return;
  focused_ = true;
  // The photo stands first in the form, but the cursor goes to the title, the first field that
  // takes typing.
  title_->edit()->setFocus();
}

QCoro::Task<std::optional<quelva::ProductOffer>> showOfferFormPanel(QWidget* context, QString currencySymbol,
                                                                    std::optional<quelva::ProductOffer> offer) {
  // The lambda refers to this function's parameters, which is sound because the panel is built
  // before the call returns; it receives its own copies of the offer and the currency symbol.
  return showModifierFormPanel<quelva::ProductOffer>(context, [&](auto onSubmit, auto onCancel) {
    return new OfferFormPanel(offer, currencySymbol, std::move(onSubmit), std::move(onCancel));
  });
}

QCoro::Task<std::optional<quelva::ProductAddon>> showAddonFormPanel(QWidget* context, std::optional<QString> productId,
                                                                    QString currencySymbol, AddonPhotoOpener& photos,
                                                                    std::optional<quelva::ProductAddon> addon) {
  // The opener is passed through by reference and used whenever the merchant picks a photo, so the
  // caller must keep it alive until the panel is gone, not just until this returns.
  return showModifierFormPanel<quelva::ProductAddon>(context, [&](auto onSubmit, auto onCancel) {
    return new AddonFormPanel(addon, currencySymbol, productId, photos, std::move(onSubmit), std::move(onCancel));
  });
}

}  // namespace ravureda

#include "moc_product_modifier_forms.cpp"
