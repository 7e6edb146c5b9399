/*
 * Builds and runs three modal dialogs of the variants wizard: the settings of one tree level, the
 * settings of one option, and the choice of one image. The constructors fill a common scrolling
 * frame, and the show functions open a dialog and return a task that ends when it closes, with the
 * stored result or none. In the option dialog one draft is the shared state: fields, type buttons
 * and pickers change it, and render() copies it back to the widgets. The level or option handed in
 * stays as it was, because Save builds a replacement from it. A result has to be stored before the
 * dialog is dismissed, since the waiting coroutine reads it right after closing.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_settings_dialogs.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/attribute_panel.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <qcorosignal.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using quelva::ProductVariant;
using quelva::ProductVariantOption;
using quelva::ProductVariantView;
using quelva::VariantOptionType;

namespace {

// The order counts: a type's place here is the index of its button in typeButtons_, and the pages
// of the option dialog's editor stack follow the same order (text 0, color 1, image 2). A type
// added or moved here needs the same change in the constructor and in render().
constexpr VariantOptionType kOptionDialogTypes[] = {VariantOptionType::text, VariantOptionType::color,
                                                    VariantOptionType::image};

// Every text of the dialogs is worded when drawn (bindTexts): a change of
// language words the titles, captions and buttons again; the fields keep
// what the merchant typed.

// The dialog card: the title, the content (which scrolls when the window is
// too low to hold it) and the row of actions under it.
struct VariantDialogColumns {
  // Goes into the scrolling part: the fields of the dialog are added here.
  QVBoxLayout* content;
  // The card's own column, which does not scroll: the row of actions is added here, so that it
  // stays in view while the content scrolls.
  QVBoxLayout* card;
};

// The caller builds the title and adds its fields and actions to the two columns returned. `width`
// is the unscaled width wanted for the content; the card becomes wider by its margins and by room
// for two scroll bars.
VariantDialogColumns variantDialogFrame(ModalOverlay* dialog, QLabel* title, double width) {
  auto* column = new QVBoxLayout(dialog->card());
  column->addWidget(title);
  auto* scroll = new FittingScrollArea;
  scroll->setObjectName(QStringLiteral("variantDialogScroll"));
  scroll->viewport()->setAutoFillBackground(false);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("variantDialogBody"));
  body->setAttribute(Qt::WA_TranslucentBackground);
  // As wide as the view beside the scroll bar, never wider.
  body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* content = new QVBoxLayout(body);
  content->setContentsMargins(0, 0, 0, 0);
  scroll->setBody(body);
  // The rules name just these two widgets, so the card shows through them while the fields inside
  // keep their own backgrounds.
  scroll->setStyleSheet(QStringLiteral("#variantDialogScroll, #variantDialogBody { background: transparent; }"));
  // The stretch gives spare height to the scroll area and none to the title.
  column->addWidget(scroll, 1);
  const Theme& theme = currentTheme();
  title->setTextFormat(Qt::PlainText);
  // Sizes are worked out inside this binding so that they follow the scale. The theme is captured
  // as a copy, so the lambda does not depend on the local reference after this function returns.
  UiScale::instance().bind(dialog->card(), [dialog, column, content, scroll, title, theme, width] {
    const UiScale& scale = UiScale::instance();
    // The scroll bar is drawn over the view: the content keeps clear of it
    // on both sides, so it stays centred, and keeps its width. On small
    // windows the card is narrower, inside the overlay's margins, with
    // smaller margins.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    // 48 is the 24 px margin on both sides. With a content width of 420, a scale of 1 and a 14 px
    // scroll bar, this gives 468 + 28 = 496.
    const int wanted = scale.px(width + 48) + 2 * bar;
    const int room = dialog->parentWidget()->width() - scale.px(80);
    column->setContentsMargins(scale.margins(wanted > room ? 16 : 24));
    column->setSpacing(scale.px(8));
    content->setContentsMargins(bar, 0, bar, 0);
    content->setSpacing(scale.px(8));
    title->setFont(scale.font(theme.textTheme.titleLarge));
    // With 496 wanted, a parent 1000 px wide leaves room for 920 and the card takes 496; a parent
    // of 400 leaves 320 and the card takes 320; a parent of 300 leaves 220, and the lower bound
    // makes it 240.
    dialog->card()->setFixedWidth(std::max(scale.px(240), std::min(wanted, room)));
  });
  return {content, column};
}

// The row comes back without a parent; the caller must add it to a layout, which then owns it and
// places the buttons in the dialog. The leading stretch pushes both buttons to the end side.
QHBoxLayout* variantDialogActions(QPushButton* cancel, QPushButton* save) {
  setThemeRole(cancel, ThemeRole::textButton);
  setThemeRole(save, ThemeRole::filledButton);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(cancel);
  row->addWidget(save);
  return row;
}

// Its items side by side while their widths fit, else one under the other
// (each as wide as the row, or at the start side with `foldedAlignment`): the
// option type's three buttons and the colour's Select at 420 px in French.
class VariantDialogFoldingRow final : public QWidget {
 public:
  // `stretches` runs parallel to `items`; an item with no entry counts as 0, which means it keeps
  // its own width. The row becomes the parent of the items and so deletes them with itself.
  VariantDialogFoldingRow(QList<QWidget*> items, QList<int> stretches, Qt::Alignment foldedAlignment)
      : items_(std::move(items)), stretches_(std::move(stretches)), foldedAlignment_(foldedAlignment) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    // The row may be narrower than its items side by side: it folds then.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* item : items_) item->setParent(this);
    // The grid is still empty here, so place() does its work although folded_ is already false.
    place(false);
  }

  // The width is that of the widest single item, not the sum: with items of 100 and 120 it is 120.
  // A larger minimum would stop the parent layout from ever making the row narrow enough to fold.
  // The height follows the present arrangement.
  [[nodiscard]] QSize minimumSizeHint() const override {
    int width = 0;
    for (const QWidget* item : items_) width = std::max(width, item->minimumSizeHint().width());
    return {width, grid_->minimumSize().height()};
  }

 protected:
  // Folding is decided from the items' own size hints, which do not depend on how they are placed,
  // so the decision cannot flip back and forth. Hints of 150, 140 and 160 with no spacing want
  // 450: a row 420 px wide folds, one of 450 does not.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    int wanted = 0;
    for (const QWidget* item : items_) wanted += item->sizeHint().width();
    // The lower bound keeps the count of gaps from becoming -1 for a row without items.
    wanted += grid_->spacing() * std::max<int>(0, int(items_.size()) - 1);
    place(width() < wanted);
  }

 private:
  void place(bool folded) {
    // Most resizes do not cross the folding width, and the grid is then left alone. The count lets
    // the first call through.
    if (folded == folded_ && grid_->count() > 0) return;
    folded_ = folded;
    // This takes the item out of the grid only; it stays a child of the row and can be added
    // again.
    for (QWidget* item : items_) grid_->removeWidget(item);
    // A grid remembers the stretch of a column even when nothing is left in it. Without the reset,
    // the columns used side by side would still claim width beside the folded items.
    for (int i = 0; i < grid_->columnCount(); ++i) grid_->setColumnStretch(i, 0);
    for (qsizetype i = 0; i < items_.size(); ++i) {
      const int at = int(i);
      if (folded) {
        // An empty alignment makes the item fill its cell. So in the folded colour row the field
        // takes the whole width, and the Select button, whose stretch is 0, keeps its size at the
        // start side.
        grid_->addWidget(items_[i], at, 0, stretches_.value(i) > 0 ? Qt::Alignment() : foldedAlignment_);
      } else {
        // Side by side, a button that does not stretch stands level with the field's input.
        grid_->addWidget(items_[i], 0, at, stretches_.value(i) > 0 ? Qt::Alignment() : Qt::AlignBottom);
        grid_->setColumnStretch(at, stretches_.value(i));
      }
    }
    // When folded, the loop has set no stretch, and the single column needs one to take the full
    // width. Side by side, this repeats the value the first item already gave.
    grid_->setColumnStretch(0, folded ? 1 : stretches_.value(0));
    // The height changes with folding, so the parent layout has to ask for the size hints again.
    updateGeometry();
  }

  QList<QWidget*> items_;
  QList<int> stretches_;
  Qt::Alignment foldedAlignment_;
  QGridLayout* grid_ = nullptr;
  bool folded_ = false;
};

// A label of the dialogs worded when drawn: again on every change of
// language.
QLabel* variantDialogLabel(std::function<QString()> text) {
  auto* label = new QLabel;
  bindTexts(label, [label, text = std::move(text)] { label->setText(text()); });
  return label;
}

// The dialogs' Cancel and Save, worded when drawn.
QPushButton* variantDialogButton(QString (TranslationsAppGeneralAr::*text)() const) {
  auto* button = new QPushButton;
  bindTexts(button, [button, text] {
    // The translations are fetched anew at each call and only the member pointer is kept, so the
    // text comes from the language in use at that moment.
    button->setText((LocaleSettings::instance().currentTranslations().app().general().*text)());
  });
  return button;
}

// A labelled dense field: the label above the input.
QWidget* variantDialogField(QLabel* label, QWidget* input) {
  // The box becomes the parent of both widgets, so the caller can keep a pointer to the input but
  // must not delete it. The spacing and the muted colour are taken once, when the field is built.
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(2));
  QPalette muted = label->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  label->setPalette(muted);
  column->addWidget(label);
  column->addWidget(input);
  return box;
}

// The 32 by 32 swatch of the colour value.
class OptionDialogSwatch final : public QWidget {
 public:
  // The swatch keeps a pointer and no colour of its own, so the draft must live as long as it
  // paints. Whoever changes the draft's colour value has to call update() for the change to be
  // seen.
  explicit OptionDialogSwatch(const OptionSettingsDraft* draft) : draft_(draft) {
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(32, 32)); });
  }
  [[nodiscard]] std::optional<QColor> shown() const { return parseColor(draft_->colorValue); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QColor> color = shown();
    // The swatch's own greys, apart from the theme like the colour inside.
    painter.setPen(QPen(QColor::fromRgba(0xFF9E9E9E), 1));
    // A colour value that cannot be read is painted as a plain light grey, so half-typed text does
    // not leave the swatch with its last colour.
    painter.setBrush(color ? *color : QColor::fromRgba(0xFFE0E0E0));
    const double radius = UiScale::instance().scaled(8);
    // A 1 px pen is centred on the outline. Moving each edge in by half a pixel keeps the whole
    // line inside the widget: a 32 px swatch is outlined from 0.5 to 31.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }

 private:
  const OptionSettingsDraft* draft_;
};

// Dropdown leaves the switch for the final return, so the function has a result for every value
// and a compiler can still warn when a new view has no case.
QString variantViewLabel(ProductVariantView view) {
  switch (view) {
    case ProductVariantView::list:
      return QStringLiteral("List");
    case ProductVariantView::chips:
      return QStringLiteral("Chips");
    case ProductVariantView::dropdown:
      break;
  }
  return QStringLiteral("Dropdown");
}

LineIcon variantViewIcon(ProductVariantView view) {
  switch (view) {
    case ProductVariantView::list:
      return LineIcon::moreVertical;
    case ProductVariantView::chips:
      return LineIcon::apps;
    case ProductVariantView::dropdown:
      break;
  }
  return LineIcon::unfold;
}

// Waits for `dialog` to close and takes what it gives; closed() comes before
// the dialog deletes itself, so that is still there.
template <typename Dialog, typename Result>
QCoro::Task<std::optional<Result>> variantDialogAnswer(QPointer<Dialog> dialog,
                                                       std::optional<Result> (*answer)(const Dialog&)) {
  // Awaiting the signal catches only a later emission, so a dialog that has already closed must
  // not be awaited: its signal would not come again. The QPointer is taken by value, which gives
  // the coroutine a copy that outlives the caller's.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // The pointer is tested again because the dialog may have been destroyed during the wait; the
  // answer is none then. `answer` is a plain function pointer, so callers pass lambdas without
  // captures and name both template arguments, which cannot be deduced from a lambda.
  std::optional<Result> given = dialog ? answer(*dialog) : std::nullopt;
  co_return given;
}

}  // namespace

// variant_ keeps the level as it was opened. The widgets hold the edits until Save reads them, so
// Cancel has nothing to undo.
VariantSettingsDialog::VariantSettingsDialog(QWidget* context, ProductVariant variant)
    : ModalOverlay(context), variant_(std::move(variant)) {
  setObjectName(QStringLiteral("variantSettingsDialog"));
  auto* title = variantDialogLabel([] { return variantsWizardTexts().variantSettings(); });
  nameDraft(title);
  const VariantDialogColumns columns = variantDialogFrame(this, title, 420);
  QVBoxLayout* column = columns.content;
  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().basics(); }));
  name_ = variantsDialogLineEdit(LineIcon::edit);
  name_->setText(variant_.name);
  bindTexts(name_, [this] { name_->setPlaceholderText(variantsWizardTexts().variantName()); });
  column->addWidget(variantDialogField(variantDialogLabel([] { return variantsWizardTexts().variantName(); }), name_));
  column->addSpacing(UiScale::instance().px(12));
  view_ = new QComboBox;
  const QColor iconColor = currentTheme().roles.mutedText;
  for (ProductVariantView view : {ProductVariantView::list, ProductVariantView::chips, ProductVariantView::dropdown})
    view_->addItem(lineIcon(variantViewIcon(view), iconColor, 16), variantViewLabel(view), int(view));
  // The number of the view is used as a row index here, while Save reads the item's data. The
  // order of the loop above therefore has to match the numbering of the enum, starting from 0.
  view_->setCurrentIndex(int(variant_.view));
  column->addWidget(
      variantDialogField(variantDialogLabel([] { return variantsWizardTexts().displayMethod(); }), view_));
  column->addSpacing(UiScale::instance().px(12));
  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().options(); }));
  required_ = new ToggleSwitch;
  required_->setObjectName(QStringLiteral("variantRequired"));
  required_->setChecked(variant_.required);
  column->addWidget(labelledToggleSwitch(required_, [] { return variantsWizardTexts().required(); }), 0,
                    Qt::AlignLeading);
  cancel_ = variantDialogButton(&TranslationsAppGeneralAr::cancel);
  save_ = variantDialogButton(&TranslationsAppGeneralAr::save);
  columns.card->addLayout(variantDialogActions(cancel_, save_));
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  connect(save_, &QPushButton::clicked, this, [this] {
    const auto view = static_cast<ProductVariantView>(view_->currentData().toInt());
    // saved_ is set before the dismissal because the waiting task reads it as soon as the dialog
    // has closed. Cancel never sets it.
    saved_ = variantSettingsResult(variant_, name_->text(), view, required_->isChecked());
    dismissWith(true);
  });
}

// This is an ordinary function, not a coroutine: the dialog is created during the call itself, and
// the task returned only waits for its answer.
QCoro::Task<std::optional<ProductVariant>> showVariantSettingsDialog(QWidget* context, ProductVariant variant) {
  QPointer<VariantSettingsDialog> dialog(new VariantSettingsDialog(context, std::move(variant)));
  return variantDialogAnswer<VariantSettingsDialog, ProductVariant>(
      dialog, [](const VariantSettingsDialog& shown) { return shown.saved(); });
}

OptionSettingsDialog::OptionSettingsDialog(QWidget* context, ProductVariantOption option, QStringList images)
    : ModalOverlay(context), option_(std::move(option)), images_(std::move(images)) {
  setObjectName(QStringLiteral("optionSettingsDialog"));
  // Read from option_ and not from the parameter, which has been moved from by now. option_ stays
  // unchanged beside the draft, because Save needs both.
  draft_ = optionSettingsDraftFrom(option_);
  const Theme& theme = currentTheme();
  auto* title = variantDialogLabel([] { return variantsWizardTexts().optionSettings(); });
  nameDraft(title);
  const VariantDialogColumns columns = variantDialogFrame(this, title, 460);
  QVBoxLayout* column = columns.content;

  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().basics(); }));
  name_ = variantsDialogLineEdit(LineIcon::edit);
  name_->setText(draft_.name);
  column->addWidget(variantDialogField(variantDialogLabel([] { return variantsWizardTexts().optionName(); }), name_));
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.name = text; });

  column->addSpacing(UiScale::instance().px(12));
  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().optionType(); }));
  QList<QWidget*> segments;
  for (VariantOptionType type : kOptionDialogTypes) {
    auto* button = variantsButton(VariantsButtonKind::outlined, variantTypeIcon(type), theme.colorScheme.primary);
    bindTexts(button, [button, type] { button->setText(variantTypeName(type)); });
    // A click toggles a checkable button by itself, so pressing the selected type would uncheck
    // it. The render() that follows each click sets the checked states from the draft again.
    button->setCheckable(true);
    // The three share the width; on a card too narrow for their labels they
    // stand one under the other.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, [this, type] { switchType(type); });
    segments.append(button);
    typeButtons_.append(button);
  }
  auto* segmentRow = new VariantDialogFoldingRow(segments, {1, 1, 1}, {});
  // No gap, so the three buttons read as one control; it also means the row folds exactly when the
  // sum of their size hints no longer fits.
  segmentRow->layout()->setSpacing(0);
  column->addWidget(segmentRow);

  column->addSpacing(UiScale::instance().px(12));
  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().value(); }));
  // Pages are added in the order text, colour, image; render() picks them by number.
  editors_ = new QStackedWidget;
  textValue_ = variantsDialogLineEdit(LineIcon::textFields);
  textValue_->setObjectName(QStringLiteral("optionTextValue"));
  editors_->addWidget(variantDialogField(variantDialogLabel([] { return variantsWizardTexts().value(); }), textValue_));

  auto* colorField = new QWidget;
  auto* colorLine = new QHBoxLayout(colorField);
  colorLine->setContentsMargins(0, 0, 0, 0);
  // The swatch reads the dialog's own draft_, so edits reach it without being copied.
  swatch_ = new OptionDialogSwatch(&draft_);
  colorValue_ = variantsDialogLineEdit(LineIcon::palette);
  colorValue_->setObjectName(QStringLiteral("optionColorValue"));
  selectColor_ = variantsButton(VariantsButtonKind::outlined, LineIcon::palette, theme.colorScheme.primary);
  bindTexts(selectColor_, [this] { selectColor_->setText(variantsWizardTexts().select()); });
  colorLine->addWidget(swatch_, 0, Qt::AlignBottom);
  colorLine->addWidget(
      variantDialogField(variantDialogLabel([] { return variantsWizardTexts().colorValueDecimal(); }), colorValue_), 1);
  // Select after the field, or under it at the start side when the row is
  // too narrow for the field's label and the button's.
  auto* colorRow = new VariantDialogFoldingRow({colorField, selectColor_}, {1, 0}, Qt::AlignLeading);
  editors_->addWidget(colorRow);

  auto* imageBox = new QWidget;
  auto* imageColumn = new QVBoxLayout(imageBox);
  imageColumn->setContentsMargins(0, 0, 0, 0);
  auto* imageLine = new QHBoxLayout;
  imagePreview_ = new QWidget;
  imagePreview_->setFixedSize(UiScale::instance().size(40, 40));
  // The holder gets a layout but no picture yet: render() puts the tile in and replaces it when
  // the URL changes.
  new QVBoxLayout(imagePreview_);
  imagePreview_->layout()->setContentsMargins(0, 0, 0, 0);
  imageValue_ = variantsDialogLineEdit(LineIcon::image);
  imageValue_->setObjectName(QStringLiteral("optionImageValue"));
  imageLine->addWidget(imagePreview_, 0, Qt::AlignBottom);
  imageLine->addWidget(
      variantDialogField(variantDialogLabel([] { return variantsWizardTexts().imageUrl(); }), imageValue_), 1);
  imageColumn->addLayout(imageLine);
  selectImage_ = variantsButton(VariantsButtonKind::outlined, LineIcon::image, theme.colorScheme.primary);
  bindTexts(selectImage_, [this] {
    selectImage_->setText(images_.isEmpty() ? variantsWizardTexts().noImages() : variantsWizardTexts().selectImages());
  });
  selectImage_->setEnabled(!images_.isEmpty());
  // AlignAbsolute keeps the button at the left in right-to-left languages too, where AlignLeft
  // alone would be mirrored.
  imageColumn->addWidget(selectImage_, 0, Qt::AlignLeft | Qt::AlignAbsolute);
  editors_->addWidget(imageBox);
  column->addWidget(editors_);

  // textEdited is sent for typing only, not for setText(). So render() can write the fields
  // without its own changes coming back into the draft.
  connect(textValue_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.valueText = text; });
  // Only the swatch depends on the typed colour, so a repaint is enough and the full render() is
  // not needed.
  connect(colorValue_, &QLineEdit::textEdited, this, [this](const QString& text) {
    typeColorValue(draft_, text);
    swatch_->update();
  });
  // The preview tile depends on the URL, so this field calls the full render() on each keystroke.
  connect(imageValue_, &QLineEdit::textEdited, this, [this](const QString& text) {
    typeImageUrl(draft_, text);
    render();
  });
  connect(selectColor_, &QPushButton::clicked, this, [this] { selectColor(); });
  connect(selectImage_, &QPushButton::clicked, this, [this] { selectImage(); });

  column->addSpacing(UiScale::instance().px(8));
  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().pricingStock(); }));
  auto* numbers = new QGridLayout;
  numbers->setHorizontalSpacing(UiScale::instance().px(12));
  sku_ = variantsDialogLineEdit(LineIcon::qrCode);
  price_ = variantsDialogLineEdit(LineIcon::wallet);
  discount_ = variantsDialogLineEdit(LineIcon::wallet);
  quantity_ = variantsDialogLineEdit(LineIcon::box);
  sku_->setText(draft_.sku);
  price_->setText(draft_.price);
  discount_->setText(draft_.discount);
  quantity_->setText(draft_.quantity);
  // The hint only suggests a keyboard to input methods and rejects nothing. Any text can reach the
  // draft, and saveOptionSettings() settles what becomes of it.
  for (QLineEdit* number : {price_, discount_, quantity_}) number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  numbers->addWidget(variantDialogField(variantDialogLabel([] { return variantsWizardTexts().sku(); }), sku_), 0, 0);
  numbers->addWidget(variantDialogField(variantDialogLabel([] { return variantsWizardTexts().price(); }), price_), 0, 1);
  numbers->addWidget(
      variantDialogField(variantDialogLabel([] { return variantsWizardTexts().discount(); }), discount_), 1, 0);
  numbers->addWidget(
      variantDialogField(variantDialogLabel([] { return variantsWizardTexts().quantity(); }), quantity_), 1, 1);
  column->addLayout(numbers);
  connect(sku_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.sku = text; });
  connect(price_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.price = text; });
  connect(discount_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.discount = text; });
  connect(quantity_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.quantity = text; });

  column->addSpacing(UiScale::instance().px(8));
  column->addWidget(variantsDialogSectionTitle([] { return variantsWizardTexts().status(); }));
  auto* flags = new QHBoxLayout;
  hidden_ = new ToggleSwitch;
  hidden_->setObjectName(QStringLiteral("optionHidden"));
  hidden_->setChecked(draft_.hidden);
  mustSelectChild_ = new ToggleSwitch;
  mustSelectChild_->setObjectName(QStringLiteral("optionMustSelectChild"));
  mustSelectChild_->setChecked(draft_.mustSelectChild);
  flags->addWidget(labelledToggleSwitch(hidden_, [] { return variantsWizardTexts().hidden(); }));
  flags->addStretch(1);
  flags->addWidget(labelledToggleSwitch(mustSelectChild_, [] { return variantsWizardTexts().forceBranchSelection(); }));
  column->addLayout(flags);
  connect(hidden_, &ToggleSwitch::toggled, this, [this](bool on) { draft_.hidden = on; });
  connect(mustSelectChild_, &ToggleSwitch::toggled, this, [this](bool on) { draft_.mustSelectChild = on; });

  cancel_ = variantDialogButton(&TranslationsAppGeneralAr::cancel);
  save_ = variantDialogButton(&TranslationsAppGeneralAr::save);
  columns.card->addLayout(variantDialogActions(cancel_, save_));
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  connect(save_, &QPushButton::clicked, this, [this] {
    // option_ supplies what the dialog does not edit, such as the child level. As in the level
    // dialog, the result is stored before the dismissal.
    saved_ = saveOptionSettings(option_, draft_);
    dismissWith(true);
  });
  // Comes last because it touches the type buttons, all three editors, the swatch and the preview
  // holder, which must exist by then. It also gives the value fields their first text, which is
  // not set above.
  render();
}

// Matches by position in kOptionDialogTypes, and gives null for a type that has no button.
QPushButton* OptionSettingsDialog::typeButton(VariantOptionType type) const {
  for (qsizetype i = 0; i < typeButtons_.size(); ++i)
    if (kOptionDialogTypes[i] == type) return typeButtons_[i];
  return nullptr;
}

// Follows the type in the draft, so after a switch it gives the newly shown editor's field.
QLineEdit* OptionSettingsDialog::valueField() const {
  switch (draft_.type) {
    case VariantOptionType::color:
      return colorValue_;
    case VariantOptionType::image:
      return imageValue_;
    case VariantOptionType::text:
      break;
  }
  return textValue_;
}

// The draft changes first, because render() takes the type, the value text and the preview from
// it.
void OptionSettingsDialog::switchType(VariantOptionType type) {
  switchOptionType(draft_, type);
  render();
}

// Copies the draft to the widgets and never the other way, so it may be called after any change. A
// field is written only when its text differs: setText() moves the cursor to the end, which would
// disturb someone typing in the middle of a URL.
void OptionSettingsDialog::render() {
  const Theme& theme = currentTheme();
  for (qsizetype i = 0; i < typeButtons_.size(); ++i) {
    const bool selected = kOptionDialogTypes[i] == draft_.type;
    typeButtons_[i]->setChecked(selected);
    setThemeRole(typeButtons_[i], selected ? ThemeRole::filledButton : ThemeRole::outlinedButton);
    typeButtons_[i]->setIcon(lineIcon(variantTypeIcon(kOptionDialogTypes[i]),
                                      selected ? filledButtonForeground(theme) : theme.colorScheme.primary, 16));
  }
  const int page = draft_.type == VariantOptionType::text ? 0 : draft_.type == VariantOptionType::color ? 1 : 2;
  // The stack as large as the editor shown, not the largest of the three.
  for (int i = 0; i < editors_->count(); ++i) {
    // A stacked layout counts a page with the Ignored policy as size 0, so only the current page
    // decides how large the stack wants to be.
    const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    editors_->widget(i)->setSizePolicy(policy, policy);
  }
  editors_->setCurrentIndex(page);
  editors_->adjustSize();
  // The three editors share the one value text.
  for (QLineEdit* field : {textValue_, colorValue_, imageValue_})
    if (field->text() != draft_.valueText) field->setText(draft_.valueText);
  swatch_->update();
  // The holder remembers the URL it shows, so the tile is rebuilt only for a new one and not on
  // every render. The count covers the first run: an unset property reads as empty text, which
  // equals the URL of a draft without an image, and no tile would be made.
  const QString shownUrl = imagePreview_->property("shownUrl").toString();
  if (shownUrl != draft_.imageUrl || imagePreview_->layout()->count() == 0) {
    imagePreview_->setProperty("shownUrl", draft_.imageUrl);
    // takeAt() hands over the layout item but leaves the widget a child of the holder. Both have
    // to be deleted, or old tiles would pile up under the new one.
    while (QLayoutItem* item = imagePreview_->layout()->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    imagePreview_->layout()->addWidget(new VariantsMediaTile(draft_.imageUrl, false, {}));
  }
}

QCoro::Task<void> OptionSettingsDialog::selectColor() {
  QPointer<OptionSettingsDialog> self(this);
  // The picker starts at the draft's colour, or at the default blue when that text is no colour.
  const QColor start = parseColor(draft_.colorValue).value_or(variantsDefaultPickerColor());
  // The primary and accent swatches and the wheel only.
  ColorPickerOptions options;
  const QColor picked = co_await pickColor(this, start, options);
  // The dialog may have been closed or destroyed while the picker was open. `self` must be tested
  // first, since isClosed() already uses the object; no member may be touched between the wait and
  // this line.
  if (!self || isClosed()) co_return;
  pickOptionColor(draft_, picked);
  render();
}

QCoro::Task<void> OptionSettingsDialog::selectImage() {
  QPointer<OptionSettingsDialog> self(this);
  const QStringList images = images_;
  const std::optional<QString> url = co_await showImagePickerDialog(this, images);
  // Besides a dialog that is gone or closed, an empty answer means the picker was left without a
  // choice, and the draft keeps its image.
  if (!self || isClosed() || !url) co_return;
  markEdited(this);
  pickOptionImage(draft_, *url);
  render();
}

QCoro::Task<std::optional<ProductVariantOption>> showOptionSettingsDialog(QWidget* context,
                                                                         ProductVariantOption option,
                                                                         QStringList images) {
  // The QPointer becomes null when the dialog deletes itself, so the task never holds a dangling
  // pointer.
  QPointer<OptionSettingsDialog> dialog(new OptionSettingsDialog(context, std::move(option), std::move(images)));
  return variantDialogAnswer<OptionSettingsDialog, ProductVariantOption>(
      dialog, [](const OptionSettingsDialog& shown) { return shown.saved(); });
}

VariantImagePickerDialog::VariantImagePickerDialog(QWidget* context, const QStringList& images)
    : ModalOverlay(context) {
  setObjectName(QStringLiteral("variantImagePickerDialog"));
  // A picture pressed closes it with that picture at once: nothing is held.
  holdsNoDraft();
  auto* title = variantDialogLabel([] { return variantsWizardTexts().chooseImage(); });
  const VariantDialogColumns columns = variantDialogFrame(this, title, 520);
  QVBoxLayout* column = columns.content;
  QWidget* grid = variantsImageGrid(
      images, QString(),
      [this](const QString& url, int) {
        // The tiles can still be pressed after the dismissal has begun; the first choice stands
        // and later presses are ignored.
        if (isClosed()) return;
        // Kept in a member as well as passed on, because showImagePickerDialog() reads its answer
        // from chosen().
        chosen_ = url;
        dismissWith(url);
      },
      &tiles_);
  // 520 matches the content width given to the frame. A grid that needs more height than the
  // window leaves scrolls inside the frame.
  grid->setMinimumSize(UiScale::instance().size(520, 400));
  column->addWidget(grid);
  cancel_ = variantDialogButton(&TranslationsAppGeneralAr::cancel);
  setThemeRole(cancel_, ThemeRole::textButton);
  // The row is built by hand because there is no Save button, and variantDialogActions() needs
  // both.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(cancel_);
  columns.card->addLayout(row);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
}

// The answer is the URL of the picture pressed, or none after Cancel.
QCoro::Task<std::optional<QString>> showImagePickerDialog(QWidget* context, QStringList images) {
  QPointer<VariantImagePickerDialog> dialog(new VariantImagePickerDialog(context, images));
  return variantDialogAnswer<VariantImagePickerDialog, QString>(
      dialog, [](const VariantImagePickerDialog& shown) { return shown.chosen(); });
}

}  // namespace ravureda

#include "moc_variant_settings_dialogs.cpp"
