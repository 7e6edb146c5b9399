/*
 * Builds the panel of a product's secondary data and keeps it wired to the product editor. The
 * constructor lays out the cards, fills their controls from the editor's current values and turns
 * the user's edits into Change events. In the other direction, the editor's stateChanged runs
 * render(), which refreshes the integrations summary and the template switch, while fields and
 * menus keep what they show. Text edits also go through remember() into the caller's map, which
 * addField() prefers when the panel is built again. The page template holder, when given, takes
 * the template actions and reports when it is busy.
 */
#include "quelva_ravureda/src/stores/views/product/product_advanced_settings_panel.h"

#include "quelva/core/enum.h"
#include "quelva/products/product_status.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/sku.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_page_template.h"
#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTransform>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {
namespace {

// Asked anew at every use and not kept, so that a text function run after a language change reads
// the new language.
const Translations& advancedSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }

// Shared by the title's hard limit, its counter and the length check of the title, SKU and barcode
// fields.
constexpr int kAdvancedTextLimit = 100;
constexpr double kAdvancedStockLimit = 1000000;

// An absent number gives an empty box and not "0", so a product without a stock can be told from
// one whose stock is 0.
QString advancedNumberText(const std::optional<quelva::Number>& number) {
  return number ? number->toText() : QString();
}

}  // namespace

// The order of the steps matters: the form key comes before the first addField(), which
// dereferences it, and a field gets its starting text before its textEdited handler is connected.
// The cards are added to the column in the order in which they are shown.
ProductAdvancedSettingsPanel::ProductAdvancedSettingsPanel(ProductEditorBloc& editor,
                                                           AdvancedSettingsPanelOptions options, QWidget* parent)
    : QWidget(parent), editor_(editor), options_(std::move(options)) {
  setObjectName(QStringLiteral("productAdvancedSettingsPanel"));
  key_ = new FormKey(this);
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  // Used for starting texts and menu choices while the constructor runs; the handlers below
  // capture no reference to it and send their changes as events.
  const ProductEditorValues& values = editor_.state().values;
  QVBoxLayout* column = productPanelScrollColumn(this, 12);

  // 1. Descriptive data.
  auto* descriptive = new ProductCollapsibleCard(LineIcon::textFields);
  descriptive->setObjectName(QStringLiteral("advancedDescriptiveCard"));
  // Holds the cards that fold. The integrations card is a plain card that opens another panel, so
  // it is not in this list.
  cards_.append(descriptive);
  FormTextField* title = addField(
      descriptive, QStringLiteral("title"), [] { return advancedSettingsTexts().app().products().fields().title().label(); },
      [] { return advancedSettingsTexts().app().products().fields().title().hint(); }, values.title.value_or(QString()));
  // The line edit itself stops typing at the limit, so the counter ends at "100/100". The SKU and
  // barcode fields have no such stop and rely on the check from addField().
  title->edit()->setMaxLength(kAdvancedTextLimit);
  // Two separate conditions: the caller may give no function, and the function may give no widget.
  // In both cases the field simply has no trailing control.
  if (options_.titleAiButton)
    if (QWidget* ai = options_.titleAiButton()) title->addTrailing(ai);
  counter_ = new QLabel;
  counter_->setObjectName(QStringLiteral("advancedTitleCounter"));
  // At the field's end in either direction: a label would place "12/100"
  // by the direction of its digits, the row places it by the panel's.
  auto* counterRow = new QHBoxLayout;
  counterRow->setContentsMargins(0, 0, 0, 0);
  counterRow->addStretch(1);
  counterRow->addWidget(counter_);
  descriptive->body()->addLayout(counterRow);
  // The size is in QString's UTF-16 units, the same units setMaxLength() counts, so an emoji
  // outside the basic plane adds 2. Counter and limit therefore agree.
  const auto countTitle = [this, title] {
    counter_->setText(QStringLiteral("%1/%2").arg(title->text().size()).arg(kAdvancedTextLimit));
  };
  countTitle();
  // The counter listens to textChanged, which also fires when code sets the text. The handler
  // after it listens to textEdited, which fires for the user's typing only, so a text set by code
  // does not reach the editor through it.
  connect(title->edit(), &QLineEdit::textChanged, this, countTitle);
  connect(title->edit(), &QLineEdit::textEdited, this, [this, title](const QString& text) {
    title->check();
    remember(QStringLiteral("title"), text);
    // The text is captured by value because the event carries the function away from this handler,
    // whose argument is a reference. The other edit handlers copy their value for the same reason.
    editor_.add(product_editor_event::Change{[text](ProductEditorValues& v) { v.title = text; }});
  });
  column->addWidget(descriptive);

  // 2. Integrations: opens their panel.
  QuelvaCard::Options cardOptions;
  cardOptions.radius = 14;
  // Looks up the callback at the time of the tap; without one the tap does nothing.
  cardOptions.onTap = [this] {
    if (options_.showIntegrations) options_.showIntegrations();
  };
  integrations_ = new QuelvaCard(nullptr, cardOptions);
  integrations_->setObjectName(QStringLiteral("advancedIntegrationsCard"));
  integrations_->setCursor(Qt::PointingHandCursor);
  integrations_->contentLayout()->setContentsMargins(scale.margins(10));
  auto* integrationsRow = new QHBoxLayout;
  integrationsRow->setSpacing(scale.px(10));
  integrationsRow->addWidget(new LineIconWidget(LineIcon::apps, theme.colorScheme.primary, 22));
  auto* integrationsTexts = new QVBoxLayout;
  auto* integrationsTitle = new QLabel;
  integrationsTitle->setTextFormat(Qt::PlainText);
  QFont bold = integrationsTitle->font();
  bold.setBold(true);
  integrationsTitle->setFont(bold);
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("advancedIntegrationsSummary"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  // Room for two lines of wrapped text plus 2 pixels; with a line spacing of 16 that is 34. A
  // longer summary is cut off instead of making the card grow.
  summary_->setMaximumHeight(summary_->fontMetrics().lineSpacing() * 2 + 2);
  // HexArgb keeps the colour's alpha, which the default form of name() leaves out, so a
  // translucent muted colour stays translucent.
  summary_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.roles.mutedText.name(QColor::HexArgb)));
  integrationsTexts->addWidget(integrationsTitle);
  integrationsTexts->addWidget(summary_);
  integrationsRow->addLayout(integrationsTexts, 1);
  // Shared by the flags of the integrations and statuses cards. It is handed over as a function,
  // not as a finished text, so the word can be read again in another language.
  const auto optionalWord = [] { return advancedSettingsTexts().app().general().optional(); };
  auto* optional = new Flag(optionalWord);
  integrationsRow->addWidget(optional, 0, Qt::AlignVCenter);
  auto* chevron = new QLabel;
  integrationsRow->addWidget(chevron, 0, Qt::AlignVCenter);
  integrations_->contentLayout()->addLayout(integrationsRow);
  column->addWidget(integrations_);

  // 3. Custom template.
  switch_ = new ToggleSwitch;
  switch_->setObjectName(QStringLiteral("advancedTemplateSwitch"));
  switch_->setCheckable(true);
  auto* templateCard = new ProductCollapsibleCard(LineIcon::palette, switch_);
  templateCard->setObjectName(QStringLiteral("advancedTemplateCard"));
  cards_.append(templateCard);
  // clicked fires when the user operates the switch but not on setChecked(). That lets render()
  // move the switch to match the state without sending the same value back as a new change.
  connect(switch_, &QAbstractButton::clicked, this, [this](bool on) {
    if (options_.pageTemplate) {
      // With a holder the switch goes through it and writes nothing here; render() still takes the
      // shown position from the editor's metadata.
      options_.pageTemplate->setEnabled(on);
    } else {
      editor_.add(product_editor_event::Change{[on](ProductEditorValues& v) {
        // Without a holder the flag is written straight into the product's metadata as a JSON
        // boolean. The function changes one key, so the other metadata stays as it is.
        v.metadata.set(QString::fromLatin1(kProductTemplateEnabledKey), quelva::Json(on));
      }});
    }
  });
  auto* hint = new QLabel;
  hint->setWordWrap(true);
  hint->setTextFormat(Qt::PlainText);
  templateCard->body()->addWidget(hint);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(scale.px(8));
  edit_ = new QPushButton;
  edit_->setObjectName(QStringLiteral("advancedTemplateEdit"));
  setThemeRole(edit_, ThemeRole::filledButton);
  edit_->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.onPrimary, 16));
  // A layout inside the button itself, so that the spinner can sit at the leading edge where the
  // button's icon is otherwise drawn. The stretch after it holds it there in both reading
  // directions.
  auto* editLayout = new QHBoxLayout(edit_);
  editLayout->setContentsMargins(scale.px(10), 0, 0, 0);
  auto* spinner = new ProgressSpinner(16);
  spinner->setColor(theme.colorScheme.onPrimary);
  editBusy_ = spinner;
  // Hidden until renderTemplateBusy() finds the holder busy.
  editBusy_->setVisible(false);
  editLayout->addWidget(editBusy_, 0, Qt::AlignLeading | Qt::AlignVCenter);
  editLayout->addStretch(1);
  reset_ = new QPushButton;
  reset_->setObjectName(QStringLiteral("advancedTemplateReset"));
  setThemeRole(reset_, ThemeRole::outlinedButton);
  reset_->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.primary, 16));
  buttons->addWidget(edit_, 1);
  buttons->addWidget(reset_, 1);
  templateCard->body()->addLayout(buttons);
  // A guarded pointer: it turns null when the holder is destroyed, and it is null from the start
  // when no holder was given. The two click handlers test it, so a click then does nothing.
  QPointer<ProductPageTemplateHolder> pageTemplate(options_.pageTemplate);
  connect(edit_, &QPushButton::clicked, this, [this, pageTemplate] {
    if (pageTemplate) pageTemplate->openEditor(this);
  });
  connect(reset_, &QPushButton::clicked, this, [this, pageTemplate] {
    if (pageTemplate) pageTemplate->reset(this);
  });
  // Connected only with a holder, since a null sender cannot be connected to.
  if (options_.pageTemplate)
    connect(options_.pageTemplate, &ProductPageTemplateHolder::busyChanged, this, [this] { renderTemplateBusy(); });
  column->addWidget(templateCard);

  // 4. Inventory and account.
  auto* inventory = new ProductCollapsibleCard(LineIcon::box);
  inventory->setObjectName(QStringLiteral("advancedInventoryCard"));
  cards_.append(inventory);
  FormTextField* sku = addField(
      inventory, QStringLiteral("sku"), [] { return advancedSettingsTexts().app().products().fields().sku().label(); },
      [] { return advancedSettingsTexts().app().products().fields().sku().hint(); }, values.sku.value_or(QString()));
  // A dynamic property on the widget, separate from its object name and from the "sku" name used
  // in fields_.
  sku->setProperty("key", QStringLiteral("sku-field"));
  generate_ = new QToolButton;
  generate_->setObjectName(QStringLiteral("advancedSkuGenerate"));
  generate_->setAutoRaise(true);
  generate_->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.primary, 18));
  connect(generate_, &QToolButton::clicked, this, [this] { generateSku(); });
  sku->addTrailing(generate_);
  connect(sku->edit(), &QLineEdit::textEdited, this, [this, sku](const QString& text) {
    sku->check();
    remember(QStringLiteral("sku"), text);
    editor_.add(product_editor_event::Change{[text](ProductEditorValues& v) { v.sku = text; }});
  });
  // The empty braces are an empty hint function, which addField() takes as "no placeholder". The
  // cost field does the same.
  FormTextField* stock = addField(
      inventory, QStringLiteral("stock"), [] { return advancedSettingsTexts().app().products().fields().stock().label(); }, {},
      advancedNumberText(values.stock));
  // A hint for on-screen keyboards; it does not stop other characters, which is why the field has
  // a numeric check as well.
  stock->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  connect(stock->edit(), &QLineEdit::textEdited, this, [this, stock](const QString& text) {
    stock->check();
    remember(QStringLiteral("stock"), text);
    // A text that cannot be read as a number leaves the stock without a value, while remember()
    // has already kept the text as typed.
    const std::optional<quelva::Number> number = readFieldNumber(text);
    editor_.add(product_editor_event::Change{[number](ProductEditorValues& v) { v.stock = number; }});
  });
  FormTextField* cost = addField(
      inventory, QStringLiteral("cost"), [] { return advancedSettingsTexts().app().products().fields().cost().label(); }, {},
      advancedNumberText(values.cost));
  cost->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  connect(cost->edit(), &QLineEdit::textEdited, this, [this, cost](const QString& text) {
    cost->check();
    remember(QStringLiteral("cost"), text);
    // Unlike the stock, an unreadable cost becomes 0 and not "no value". Clearing the box thus
    // marks the field through its required check and at the same time puts a cost of 0 into the
    // values.
    const quelva::Number number = readFieldNumber(text).value_or(quelva::Number(0));
    editor_.add(product_editor_event::Change{[number](ProductEditorValues& v) { v.cost = number; }});
  });
  FormTextField* barcode = addField(
      inventory, QStringLiteral("barcode"), [] { return advancedSettingsTexts().app().products().fields().barcode().label(); },
      [] { return advancedSettingsTexts().app().products().fields().barcode().hint(); }, values.barcode.value_or(QString()));
  connect(barcode->edit(), &QLineEdit::textEdited, this, [this, barcode](const QString& text) {
    barcode->check();
    remember(QStringLiteral("barcode"), text);
    editor_.add(product_editor_event::Change{[text](ProductEditorValues& v) { v.barcode = text; }});
  });
  column->addWidget(inventory);

  // 5. Statuses, by the values' own names in every language.
  auto* statusesFlag = new Flag(optionalWord);
  auto* statuses = new ProductCollapsibleCard(LineIcon::label, statusesFlag);
  statuses->setObjectName(QStringLiteral("advancedStatusesCard"));
  cards_.append(statuses);
  auto* menus = new QHBoxLayout;
  menus->setSpacing(scale.px(8));
  // Adds one captioned menu and returns it. The caption goes back through the reference argument
  // because its text is set later, with the other texts. The lambda captures the local row by
  // reference, so it must not be kept beyond the constructor.
  const auto addMenu = [&menus](const QString& name, const QStringList& entries, int current, QLabel*& caption) {
    auto* box = new QVBoxLayout;
    caption = new QLabel;
    caption->setTextFormat(Qt::PlainText);
    auto* menu = new QComboBox;
    menu->setObjectName(name);
    menu->addItems(entries);
    menu->setCurrentIndex(current);
    box->addWidget(caption);
    box->addWidget(menu);
    menus->addLayout(box, 1);
    return menu;
  };
  QLabel* statusCaption = nullptr;
  QLabel* typeCaption = nullptr;
  // The menu index is the enumeration's number in both directions: the current value is cast to an
  // index here and the chosen index is cast back below. This holds as long as enumTexts() lists
  // the names in the order of the values, from 0 and without gaps.
  status_ = addMenu(QStringLiteral("advancedStatusMenu"), quelva::enumTexts<quelva::ProductStatus>(),
                    int(values.status), statusCaption);
  type_ = addMenu(QStringLiteral("advancedTypeMenu"), quelva::enumTexts<quelva::ProductType>(), int(values.type),
                  typeCaption);
  // activated fires when the user picks an entry and not when code sets the index, so the starting
  // choice above sends no change.
  connect(status_, &QComboBox::activated, this, [this](int index) {
    const auto status = quelva::ProductStatus(index);
    editor_.add(product_editor_event::Change{[status](ProductEditorValues& v) { v.status = status; }});
  });
  connect(type_, &QComboBox::activated, this, [this](int index) {
    const auto type = quelva::ProductType(index);
    editor_.add(product_editor_event::Change{[type](ProductEditorValues& v) { v.type = type; }});
  });
  statuses->body()->addLayout(menus);
  column->addWidget(statuses);
  // Takes up the spare height, so the cards stay together at the top.
  column->addStretch(1);

  // The copies of the local pointers are needed because the function can run after the constructor
  // has returned. Texts of the fields are not set here: addField() binds those for each field.
  bindTexts(this, [=, this] {
    const Translations& texts = advancedSettingsTexts();
    const auto& app = texts.app();
    const auto& editorTexts = texts.merchantStoreProductsCreateView();
    descriptive->setTitle(app.products().sections().descriptiveData().descriptiveData());
    descriptive->setSubtitle(app.products().fields().title().label());
    integrationsTitle->setText(app.dashboard().sections().integrations().integrations());
    templateCard->setTitle(editorTexts.sections().customTemplate());
    hint->setText(editorTexts.fixedTexts().customTemplateHint());
    edit_->setText(app.general().edit());
    reset_->setText(texts.templateEditor().reset());
    inventory->setTitle(app.products().sections().inventoryAndAccount().inventoryAccount());
    statuses->setTitle(editorTexts.fixedTexts().statuses());
    statusCaption->setText(app.products().fields().status().label());
    typeCaption->setText(app.products().fields().type().label());
    // Set along with the texts because the way a chevron points depends on the reading direction,
    // which can change with the language.
    showReadingChevron(chevron, ReadingWay::ahead, currentTheme().roles.mutedText, 18);
    // The integrations summary is worded in the current language, so it has to be built again here
    // and not only after a state change.
    render();
  });
  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  // The holder may already be busy when the panel opens, and busyChanged would not tell that.
  renderTemplateBusy();
}

// Makes one checked text field, fills it and places it in the card. The name selects the checks,
// is the key in typedTexts and is the key for field(), so each name may be used once: a second
// field of the same name would replace the first in fields_. The card must be a
// ProductCollapsibleCard, as it is cast without a check.
FormTextField* ProductAdvancedSettingsPanel::addField(QWidget* card, const QString& name,
                                                      std::function<QString()> label, std::function<QString()> hint,
                                                      QString start) {
  QList<FieldCheck> checks;
  if (name == u"stock") {
    // An empty stock passes all three checks. A typed one must be a number from 0 to 1000000.
    checks = {numericCheck(EmptyValues::pass), maxCheck(kAdvancedStockLimit, EmptyValues::pass),
              minCheck(0, EmptyValues::pass)};
  } else if (name == u"cost") {
    // The cost has to be filled in and numeric; it has no upper or lower bound here.
    checks = {requiredCheck(), numericCheck()};
  } else {
    // Title, SKU and barcode come here: they may be empty and are marked beyond 100 characters.
    checks = {maxLengthCheck(kAdvancedTextLimit, EmptyValues::pass)};
  }
  auto* field = new FormTextField(*key_, QString(), name, fieldValidator(std::move(checks)));
  // Remembered typing wins over the product's value, even when it is an empty text, because the
  // test is whether the name is present. A stock typed as "12x" therefore shows as "12x" again,
  // although the values hold no such number.
  if (options_.typedTexts && options_.typedTexts->contains(name)) start = options_.typedTexts->value(name);
  field->edit()->setText(start);
  static_cast<ProductCollapsibleCard*>(card)->body()->addWidget(field);
  fields_.insert(name, field);
  // The label and hint functions are moved into the binding and called there, so both follow the
  // language. An empty hint function leaves the placeholder alone.
  bindTexts(field, [field, label = std::move(label), hint = std::move(hint)] {
    field->setLabel(label());
    if (hint) field->edit()->setPlaceholderText(hint());
  });
  return field;
}

// Keeps the raw text under the field's name, replacing the earlier one. The map belongs to the
// caller and must outlive the panel.
void ProductAdvancedSettingsPanel::remember(const QString& name, const QString& text) {
  if (options_.typedTexts) options_.typedTexts->insert(name, text);
}

// setText() does not fire textEdited, so the steps of the SKU's edit handler are repeated here:
// check, remember, send. Leaving one out would let the shown SKU, the remembered text and the
// editor's value drift apart.
void ProductAdvancedSettingsPanel::generateSku() {
  const QString sku = skug();
  FormTextField* field = fields_.value(QStringLiteral("sku"));
  field->edit()->setText(sku);
  field->check();
  remember(QStringLiteral("sku"), sku);
  editor_.add(product_editor_event::Change{[sku](ProductEditorValues& v) { v.sku = sku; }});
}

// Brings over only what can change from outside the panel's own text boxes. The fields are left
// alone, so a render after each keystroke does not rewrite the text or move the cursor.
void ProductAdvancedSettingsPanel::render() {
  const ProductEditorValues& values = editor_.state().values;
  summary_->setText(productIntegrationsSummaryLine(values.integrationsData, advancedSettingsTexts()));
  const bool on = productTemplateEnabled(values.metadata);
  if (switch_->isChecked() != on) switch_->setChecked(on);
}

// Without a holder the state counts as not busy and both buttons stay enabled. While busy, both
// are disabled and the edit icon is removed, because the spinner takes its place in the button.
void ProductAdvancedSettingsPanel::renderTemplateBusy() {
  const bool busy = options_.pageTemplate && options_.pageTemplate->busy();
  edit_->setEnabled(!busy);
  reset_->setEnabled(!busy);
  editBusy_->setVisible(busy);
  edit_->setIcon(busy ? QIcon() : lineIcon(LineIcon::edit, currentTheme().colorScheme.onPrimary, 16));
}

// The builder captures the arguments by reference and moves the options out, so it may run only
// once and only while this call lasts.
PanelRoute* showAdvancedSettingsPanel(QWidget* context, ProductEditorBloc& editor,
                                      AdvancedSettingsPanelOptions options) {
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // Each change goes to the product editor at once, which names its draft.
    route.holdsNoDraft();
    auto* panel = new ProductAdvancedSettingsPanel(editor, std::move(options));
    return new StandardPanelContent(route, panel, StandardPanelContent::Options{});
  });
}

}  // namespace ravureda

#include "moc_product_advanced_settings_panel.cpp"
