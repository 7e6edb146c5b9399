/*
 * Edits one shipping price: its name and, for each country and state, the rates for home, desk and
 * pickup. The bloc holds the loaded record, the place lists and the outcome of a save, while the
 * inputs in countries_ hold the typed rates until submit() sends them. Each bloc change enters
 * render(), which fills the form once, rebuilds the regions when a list changes, opens the states
 * sheet, and leaves after a save. rebuildRegions() ends by calling render() again, so the marks of
 * what was already handled must be set before that nested call.
 */
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_create_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_editor_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& shippingPriceEditorTexts() {
  return LocaleSettings::instance().currentTranslations().shippingPrices().editor();
}

// The rate labels are set with each drawing of the regions.
QLineEdit* shippingPriceRateInput(const QString& text) {
  // Has no parent yet; rebuildRegions() takes it in before anything is drawn. The input hint only
  // suggests a keyboard and refuses nothing, so the text may be no number and goes to the bloc as
  // typed.
  auto* edit = new QLineEdit(text);
  // Three share a row, also on a phone.
  edit->setMinimumWidth(UiScale::instance().px(56));
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return edit;
}

// The states of one country not chosen yet, offered with a search; its
// confirm closes the sheet with the codes in the order they were ticked.
QWidget* shippingPriceStatesSheet(PanelRoute& route, const QList<quelva::places::State>& offered) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("shippingPriceStatesSheet"));
  auto* column = new QVBoxLayout(body);
  const auto& texts = shippingPriceEditorTexts();
  auto* title = new QLabel(texts.sheetTitle());
  column->addWidget(title);
  auto* search = new QLineEdit;
  search->setObjectName(QStringLiteral("search"));
  search->setPlaceholderText(texts.searchHint());
  search->setClearButtonEnabled(true);
  column->addWidget(search);
  auto* selectAll = new QPushButton(texts.selectAll());
  selectAll->setObjectName(QStringLiteral("selectAll"));
  auto* count = new QLabel;
  auto* allRow = new QHBoxLayout;
  allRow->addWidget(selectAll);
  allRow->addStretch(1);
  allRow->addWidget(count);
  column->addLayout(allRow);
  auto* empty = new QLabel(offered.isEmpty() ? texts.noStates() : texts.noResults());
  column->addWidget(empty);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  auto* list = new QWidget;
  auto* listColumn = new QVBoxLayout(list);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);
  auto* confirm = new QPushButton;
  confirm->setObjectName(QStringLiteral("confirm"));
  confirm->setMinimumHeight(UiScale::instance().px(48));
  column->addWidget(confirm);

  // The ticked codes live in a shared list, because each handler below copies its captures and all
  // must see the same ticks. Ticking 16, then 09 gives {16, 09}; unticking 16 and ticking it again
  // gives {09, 16}.
  auto selected = std::make_shared<QStringList>();
  QList<QCheckBox*> boxes;
  for (const quelva::places::State& state : offered) {
    auto* box = new QCheckBox(isolatedText(shippingPlaceLocalizedName(state.name, state.locales)));
    box->setProperty("code", state.code);
    listColumn->addWidget(box);
    boxes.append(box);
  }
  listColumn->addStretch(1);
  const auto refresh = [=] {
    const QString filter = search->text().toLower();
    int visible = 0;
    for (QCheckBox* box : boxes) {
      const bool shows = filter.isEmpty() || box->text().toLower().contains(filter);
      box->setVisible(shows);
      visible += shows ? 1 : 0;
      // setChecked() would emit toggled, whose handler flips the code in selected; the blocker
      // keeps a mere redraw from changing the ticks.
      const QSignalBlocker quiet(box);
      box->setChecked(selected->contains(box->property("code").toString()));
    }
    empty->setVisible(visible == 0);
    selectAll->setVisible(visible > 0);
    const auto& now = shippingPriceEditorTexts();
    selectAll->setText(visible > 0 && selected->size() == visible ? now.deselectAll() : now.selectAll());
    count->setText(now.selectedCount(QString::number(selected->size())));
    confirm->setText(now.addStatesCount(QString::number(selected->size())));
    confirm->setEnabled(!selected->isEmpty());
  };
  for (QCheckBox* box : boxes)
    QObject::connect(box, &QCheckBox::toggled, body, [=] {
      const QString code = box->property("code").toString();
      if (selected->contains(code)) {
        selected->removeAll(code);
      } else {
        selected->append(code);
      }
      refresh();
    });
  QObject::connect(search, &QLineEdit::textChanged, body, refresh);
  QObject::connect(selectAll, &QPushButton::clicked, body, [=] {
    QStringList shown;
    // isHidden() tells what the filter set on the box itself; isVisible() would also be false
    // whenever a parent is not on screen.
    for (QCheckBox* box : boxes)
      if (!box->isHidden()) shown.append(box->property("code").toString());
    if (selected->size() == shown.size()) {
      selected->clear();
    } else {
      *selected = shown;
    }
    refresh();
  });
  QObject::connect(confirm, &QPushButton::clicked, body, [selected, r = &route] { r->dismissWith(*selected); });
  refresh();
  return body;
}

}  // namespace

// Prefers the current language, then English, then the plain name. With locales {en: Algiers, fr:
// Alger}, a French interface shows Alger and an Arabic one Algiers; with only fr given, the Arabic
// one shows name.
QString shippingPlaceLocalizedName(const QString& name, const std::optional<QMap<QString, QString>>& locales) {
  if (!locales || locales->isEmpty()) return name;
  const QString language = languageCode(LocaleSettings::instance().currentLocale());
  if (locales->contains(language)) return locales->value(language);
  if (locales->contains(QStringLiteral("en"))) return locales->value(QStringLiteral("en"));
  return name;
}

// Builds both faces of the page, the animated logo and the form, and lets render() choose between
// them. An absent shippingPriceId goes to the bloc as it is; leave is run after a successful save
// and may be empty.
ShippingPriceCreateView::ShippingPriceCreateView(QString storeId, std::optional<QString> shippingPriceId,
                                                 std::function<void()> leave, QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      storeId_(storeId),
      leave_(std::move(leave)),
      bloc_(std::make_unique<ShippingPriceEditorBloc>(storeId, shippingPriceId)) {
  const UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  loading_ = new QuelvaAnimatedLogo;
  layout->addWidget(loading_, 1, Qt::AlignCenter);

  form_ = new QWidget;
  auto* formColumn = new QVBoxLayout(form_);
  auto* bar = new QHBoxLayout;
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("title"));
  submit_ = new QPushButton;
  submit_->setObjectName(QStringLiteral("submit"));
  bar->addWidget(title_, 1);
  bar->addWidget(submit_);
  formColumn->addLayout(bar);
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("error"));
  error_->setWordWrap(true);
  error_->setTextFormat(Qt::PlainText);
  formColumn->addWidget(error_);

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  auto* pageColumn = new QVBoxLayout(page);
  pageColumn->setSpacing(scale.px(12));
  auto* infoSection = new QLabel;
  pageColumn->addWidget(infoSection);
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("name"));
  auto* nameMessage = new QLabel;
  nameMessage->hide();
  pageColumn->addWidget(name_);
  pageColumn->addWidget(nameMessage);
  // textEdited fires for the user's typing alone, so filling the name from a record raises no
  // message. The message only informs: submit() sends the name whatever it says.
  connect(name_, &QLineEdit::textEdited, nameMessage, [nameMessage](const QString& text) {
    const std::optional<QString> problem = runFieldChecks({requiredCheck(), maxLengthCheck(255)}, text);
    nameMessage->setText(problem.value_or(QString()));
    nameMessage->setVisible(problem.has_value());
  });
  auto* regionsSection = new QLabel;
  auto* regionsHint = new QLabel;
  regionsHint->setWordWrap(true);
  pageColumn->addWidget(regionsSection);
  pageColumn->addWidget(regionsHint);
  countrySelector_ = new QComboBox;
  countrySelector_->setObjectName(QStringLiteral("countrySelector"));
  // The longest country name must not widen the page past a phone's width.
  countrySelector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  countrySelector_->setMinimumContentsLength(12);
  pageColumn->addWidget(countrySelector_);
  auto* regions = new QWidget;
  regions_ = new QVBoxLayout(regions);
  regions_->setContentsMargins(0, 0, 0, 0);
  pageColumn->addWidget(regions);
  pageColumn->addStretch(1);
  scroll->setWidget(page);
  formColumn->addWidget(scroll, 1);
  layout->addWidget(form_, 1);

  // activated comes only from the user's choice, so the refill in rebuildRegions() adds no
  // country. The prompt and the failure text carry no code and are passed over.
  connect(countrySelector_, &QComboBox::activated, this, [this](int index) {
    const QString code = countrySelector_->itemData(index).toString();
    if (!code.isEmpty()) addCountry(code);
  });
  connect(submit_, &QPushButton::clicked, this, &ShippingPriceCreateView::submit);
  connect(bloc_.get(), &BlocBase::stateChanged, this, &ShippingPriceCreateView::render);
  bindTexts(this, [this, infoSection, regionsSection, regionsHint] {
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    const auto& editor = texts.shippingPrices().editor();
    submit_->setText(bloc_->state().isUpdate() ? texts.app().general().save() : texts.app().general().add());
    infoSection->setText(editor.infoSection());
    name_->setPlaceholderText(editor.nameLabel());
    regionsSection->setText(editor.regionsSection());
    regionsHint->setText(editor.regionsHint());
    // A Latin table name starts where an Arabic title would.
    placeDataTextAtStart(*title_);
  });
  // The rate labels, the title and the country selector follow the
  // language with the form's next drawing.
  onLanguageChange(this, [this] { rebuildRegions(); });
  bindTheme(this, [this] {
    error_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(currentTheme().roles.danger.name(QColor::HexArgb)));
  });
  // The empty form is the first baseline, so a new price counts as unsaved only after an edit;
  // render() takes a new baseline when a record arrives.
  savedTyped_ = typed();
  render();
}

ShippingPriceCreateView::~ShippingPriceCreateView() = default;

// Flattens the form into one string to compare by. Name "Nord", country DZ and state 16 with 400,
// 300 and no pickup rate give the parts Nord, DZ, 16, 400, 300 and an empty one. A control
// character joins them, so that "ab" next to "c" does not equal "a" next to "bc". Order counts
// too: removing a country and adding it again further down is an edit.
QString ShippingPriceCreateView::typed() const {
  QStringList parts{name_->text()};
  for (const ShippingPriceCountryTexts& country : countryTexts()) {
    parts.append(country.countryCode);
    for (const auto& [state, rates] : country.states) parts += QStringList{state, rates.home, rates.desk, rates.pickup};
  }
  return parts.join(QChar(0x1F));
}

bool ShippingPriceCreateView::hasUnsavedEdits() const { return typed() != savedTyped_; }

QString ShippingPriceCreateView::unsavedDraft() const {
  if (!hasUnsavedEdits()) return QString();
  return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().shippingPrice();
}

// Runs on each bloc change and at the end of each rebuildRegions(). The steps go from data to
// display: record, countries, state lists, states offer, then visibility, title, errors and
// outcome. After a rebuild it returns at once, because the nested call has already done the rest.
void ShippingPriceCreateView::render() {
  const ShippingPriceEditorState& state = bloc_->state();
  if (state.record && !initialized_) {
    // Set first, since initializeFrom() reaches render() again through rebuildRegions() and would
    // otherwise fill the form without end. It also keeps a later state with a record from
    // overwriting what was typed.
    initialized_ = true;
    initializeFrom(*state.record);
    savedTyped_ = typed();
  }
  if (state.countries != shownCountries_ || state.countriesError != shownCountriesError_) {
    // Stored before the rebuild, whose nested render() then finds no difference and goes on past
    // this point.
    shownCountries_ = state.countries;
    shownCountriesError_ = state.countriesError;
    rebuildRegions();
    return;
  }
  if (state.stateLists != shownStateLists_) {
    rebuildRegions();
    return;
  }
  if (state.statesOffer && state.statesOffer->serial != handledOffer_) {
    // An offer may stay in the state, so its serial is noted before the sheet opens: later
    // drawings with the same offer pass by, and one with another serial opens a sheet again.
    handledOffer_ = state.statesOffer->serial;
    showAddStatesSheet(*state.statesOffer);
  }
  // The logo covers the form only while no record is there. Once one is loaded, a busy save leaves
  // the form in sight.
  const bool covering = state.busy && !state.record;
  loading_->setVisible(covering);
  form_->setVisible(!covering);
  const QString name = name_->text();
  const auto& texts = shippingPriceEditorTexts();
  title_->setText(name.isEmpty() ? (state.isUpdate() ? texts.editTitle() : texts.addTitle()) : isolatedText(name));
  submit_->setEnabled(state.canSave());
  error_->setVisible(bool(state.error));
  if (state.error) error_->setText(errorText(state.error));
  // A failed save is also told in a snack bar; a failed read only in the card.
  if (state.error && state.error != reportedError_) {
    reportedError_ = state.error;
    if (submitted_) SnackbarContextX::showErrorSnackBar(this, texts.failed(errorText(state.error)));
  }
  if (state.outcome != ShippingPriceEditorState::Outcome::none && !handledOutcome_) {
    // An outcome is handled once per view. The baseline is reset before leave_ runs, so the form
    // no longer counts as unsaved when the page is left.
    handledOutcome_ = true;
    savedTyped_ = typed();
    SnackbarContextX::showSuccessSnackBar(
        this, state.outcome == ShippingPriceEditorState::Outcome::created ? texts.created() : texts.updated());
    if (leave_) leave_();
  }
}

void ShippingPriceCreateView::initializeFrom(const quelva::ShippingPrice& price) {
  name_->setText(price.name);
  for (const ShippingPriceCountryTexts& country : shippingPriceTextsOf(price)) {
    CountryInputs inputs{country.countryCode, {}};
    for (const auto& [code, texts] : country.states)
      inputs.states.append({code, shippingPriceRateInput(texts.home), shippingPriceRateInput(texts.desk),
                            shippingPriceRateInput(texts.pickup)});
    countries_.append(inputs);
  }
  rebuildRegions();
}

QList<ShippingPriceCountryTexts> ShippingPriceCreateView::countryTexts() const {
  QList<ShippingPriceCountryTexts> out;
  for (const CountryInputs& country : countries_) {
    ShippingPriceCountryTexts texts{country.code, {}};
    for (const StateInputs& state : country.states)
      texts.states.append({state.code, {state.home->text(), state.desk->text(), state.pickup->text()}});
    out.append(texts);
  }
  return out;
}

// A country already chosen is left as it is, with its states and rates. A new one starts without
// states, so its card shows just the button that adds them.
void ShippingPriceCreateView::addCountry(const QString& countryCode) {
  for (const CountryInputs& country : std::as_const(countries_))
    if (country.code == countryCode) return;
  countries_.append({countryCode, {}});
  rebuildRegions();
}

// Deletes the inputs along with the entry, so no stored pointer outlives its widget. The rates are
// lost: adding the country again starts without states. An unknown code changes nothing but still
// redraws.
void ShippingPriceCreateView::removeCountry(const QString& countryCode) {
  for (qsizetype i = 0; i < countries_.size(); ++i) {
    if (countries_[i].code != countryCode) continue;
    for (const StateInputs& state : countries_[i].states) {
      delete state.home;
      delete state.desk;
      delete state.pickup;
    }
    countries_.removeAt(i);
    break;
  }
  rebuildRegions();
}

// Appends in the given order and skips codes the country already has, so rates typed there
// survive. With 16 present, adding {16, 09} creates fields for 09 alone. If the country was
// removed in the meantime, nothing matches and nothing is added.
void ShippingPriceCreateView::addStates(const QString& countryCode, const QStringList& stateCodes) {
  for (CountryInputs& country : countries_) {
    if (country.code != countryCode) continue;
    for (const QString& code : stateCodes) {
      const bool known = std::any_of(country.states.cbegin(), country.states.cend(),
                                     [&](const StateInputs& state) { return state.code == code; });
      if (known) continue;
      country.states.append({code, shippingPriceRateInput({}), shippingPriceRateInput({}), shippingPriceRateInput({})});
    }
  }
  rebuildRegions();
}

void ShippingPriceCreateView::removeState(const QString& countryCode, const QString& stateCode) {
  for (CountryInputs& country : countries_) {
    if (country.code != countryCode) continue;
    for (qsizetype i = 0; i < country.states.size(); ++i) {
      if (country.states[i].code != stateCode) continue;
      delete country.states[i].home;
      delete country.states[i].desk;
      delete country.states[i].pickup;
      country.states.removeAt(i);
      break;
    }
  }
  rebuildRegions();
}

// Any kind other than home or desk gives the pickup field, and an unknown country or state gives
// null. The pointer stays valid across redraws, until its state or country is removed or the view
// goes.
QLineEdit* ShippingPriceCreateView::rateField(const QString& countryCode, const QString& stateCode,
                                              const QString& kind) const {
  for (const CountryInputs& country : countries_) {
    if (country.code != countryCode) continue;
    for (const StateInputs& state : country.states) {
      if (state.code != stateCode) continue;
      if (kind == u"home") return state.home;
      if (kind == u"desk") return state.desk;
      return state.pickup;
    }
  }
  return nullptr;
}

// submitted_ is set before the event goes out, so it already holds when an error comes back;
// render() shows the failure snack bar only after a submit.
void ShippingPriceCreateView::submit() {
  submitted_ = true;
  bloc_->add(shipping_price_editor_event::Submit{name_->text(), countryTexts()});
}

void ShippingPriceCreateView::rebuildRegions() {
  // The rate inputs outlive the cards: they hold what the merchant typed.
  const auto& texts = shippingPriceEditorTexts();
  for (const CountryInputs& country : std::as_const(countries_))
    for (const StateInputs& state : country.states) {
      state.home->setPlaceholderText(texts.home());
      state.desk->setPlaceholderText(texts.desk());
      state.pickup->setPlaceholderText(texts.pickup());
      // A card deletes its children, so each input is moved to the view before the cards go; left
      // inside, it would leave a dangling pointer in countries_. Hidden, it does not show up loose
      // on the page in between.
      for (QLineEdit* edit : {state.home, state.desk, state.pickup}) edit->setParent(this), edit->hide();
    }
  while (QLayoutItem* item = regions_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::optional<QList<quelva::Country>>& countryList = bloc_->state().countries;
  const QMap<QString, QList<quelva::places::State>>& stateLists = bloc_->state().stateLists;
  shownStateLists_ = stateLists;
  for (const CountryInputs& country : std::as_const(countries_)) {
    // The rows name their states once the country's list has come.
    if (!country.states.isEmpty() && !askedStateLists_.contains(country.code)) {
      // Entered before the event is sent and not taken out again, so each country's list is asked
      // for once, however often the cards are rebuilt. When the list comes, stateLists changes and
      // render() rebuilds the cards with it.
      askedStateLists_.append(country.code);
      bloc_->add(shipping_price_editor_event::LoadStates{country.code});
    }
  }
  for (const CountryInputs& country : std::as_const(countries_)) {
    const std::optional<QList<quelva::places::State>> stateList =
        stateLists.contains(country.code) ? std::optional(stateLists.value(country.code)) : std::nullopt;
    auto* card = new QFrame;
    card->setFrameShape(QFrame::StyledPanel);
    card->setObjectName(QStringLiteral("country_") + country.code);
    auto* column = new QVBoxLayout(card);
    auto* head = new QHBoxLayout;
    // Place names sit at the reading side, as the captions around them do.
    auto* countryName = new QLabel(isolatedText(shippingPlaceShownName(country.code, countryList)));
    placeDataTextAtStart(*countryName);
    head->addWidget(countryName, 1);
    auto* remove = new QPushButton(QStringLiteral("✕"));
    head->addWidget(remove);
    column->addLayout(head);
    auto* addStatesButton = new QPushButton(LocaleSettings::instance().currentTranslations().shippingPrices().addStates());
    addStatesButton->setObjectName(QStringLiteral("addStates"));
    column->addWidget(addStatesButton);
    // Copied for the handlers: country refers to an entry of countries_, which may move or vanish
    // before a click.
    const QString code = country.code;
    connect(remove, &QPushButton::clicked, this, [this, code] { removeCountry(code); });
    connect(addStatesButton, &QPushButton::clicked, this, [this, code] { askForStates(code); });
    for (const StateInputs& state : country.states) {
      auto* stateHead = new QHBoxLayout;
      auto* stateName = new QLabel(isolatedText(shippingPlaceShownName(state.code, stateList)));
      stateName->setObjectName(QStringLiteral("stateName_") + state.code);
      placeDataTextAtStart(*stateName);
      stateHead->addWidget(stateName, 1);
      auto* removeState = new QPushButton(QStringLiteral("✕"));
      stateHead->addWidget(removeState);
      column->addLayout(stateHead);
      const QString stateCode = state.code;
      connect(removeState, &QPushButton::clicked, this, [this, code, stateCode] { this->removeState(code, stateCode); });
      // Each rate under its label: a placeholder alone is gone once a figure is typed.
      auto* rates = new QHBoxLayout;
      const QString labels[] = {texts.home(), texts.desk(), texts.pickup()};
      QLineEdit* const edits[] = {state.home, state.desk, state.pickup};
      for (int kind = 0; kind < 3; ++kind) {
        auto* rate = new QVBoxLayout;
        rate->setSpacing(UiScale::instance().px(2));
        auto* label = new QLabel(labels[kind]);
        label->setObjectName(QStringLiteral("rateLabel"));
        QLineEdit* edit = edits[kind];
        label->setBuddy(edit);
        rate->addWidget(label);
        rate->addWidget(edit);
        // Lifts the hide() from the start of this method; a field hidden explicitly would stay
        // hidden when its card is shown.
        edit->show();
        rates->addLayout(rate, 1);
      }
      column->addLayout(rates);
    }
    regions_->addWidget(card);
    // Shown now, not on a later turn of the loop: the table is drawn as soon
    // as its data has come, whenever that is.
    card->show();
  }
  // The selector offers only the countries not chosen yet.
  countrySelector_->clear();
  // With an error and no list, the selector turns into a disabled line that tells the failure. If
  // a list is there, it is offered in spite of the error.
  if (bloc_->state().countriesError && !countryList) {
    countrySelector_->addItem(texts.countriesFailed(errorText(bloc_->state().countriesError)));
    countrySelector_->setEnabled(false);
    render();
    return;
  }
  // Item 0 is a prompt without data, so with a list a count of 1 means no country is left to
  // choose. With 3 countries of which 1 is chosen, the count is 3 and the selector is enabled.
  // Until a list comes, the prompt stands alone and disabled.
  countrySelector_->addItem(texts.chooseCountry());
  if (countryList) {
    for (const quelva::Country& country : *countryList) {
      const bool chosen = std::any_of(countries_.cbegin(), countries_.cend(),
                                      [&](const CountryInputs& c) { return c.code == country.code; });
      if (!chosen) countrySelector_->addItem(shippingPlaceLocalizedName(country.name, country.locales), country.code);
    }
    if (countrySelector_->count() == 1) countrySelector_->setItemText(0, texts.noCountries());
  }
  countrySelector_->setEnabled(countryList && countrySelector_->count() > 1);
  render();
}

// Opens nothing itself: it tells the bloc which states are already taken, and render() opens the
// sheet when a statesOffer with a new serial is in the state.
void ShippingPriceCreateView::askForStates(const QString& countryCode) {
  QStringList chosen;
  for (const CountryInputs& country : std::as_const(countries_))
    if (country.code == countryCode)
      for (const StateInputs& state : country.states) chosen.append(state.code);
  bloc_->add(shipping_price_editor_event::OfferStates{countryCode, chosen});
}

// The offer is taken by value because the coroutine suspends: its frame keeps this copy while the
// sheet is open, whereas a reference could outlive the bloc state it came from. A failed offer
// ends in a snack bar without a sheet.
QCoro::Task<void> ShippingPriceCreateView::showAddStatesSheet(ShippingPriceStatesOffer offer) {
  if (offer.error) {
    SnackbarContextX::showErrorSnackBar(this, shippingPriceEditorTexts().statesFailed(errorText(offer.error)));
    co_return;
  }
  QPointer<ShippingPriceCreateView> self(this);
  const QList<quelva::places::State>& offered = offer.states;
  PanelRoute* route = showPanel(
      this,
      [&offered](PanelRoute& r) {
        // The states chosen go to the price, which names its draft, as it closes.
        r.holdsNoDraft();
        return shippingPriceStatesSheet(r, offered);
      },
      PanelMode::sheet);
  // While the sheet is open, the view or the route may be destroyed; both are checked after the
  // wait, before either is used.
  QPointer<PanelRoute> open(route);
  co_await qCoro(route, &PanelRoute::closed);
  if (!self || !open) co_return;
  const std::optional<QVariant> result = open->result();
  if (result && !result->toStringList().isEmpty()) addStates(offer.countryCode, result->toStringList());
}

void showShippingPriceDialog(Router& router, const QString& storeId, const std::optional<quelva::ShippingPrice>& price) {
  const QString priceId = price ? price->id : QStringLiteral("new");
  router.push(storeLocation(storeId, {QStringLiteral("shipping-prices"), priceId}));
}

// The router is held by a QPointer because leave runs after a save, when it may be gone. canPop()
// covers a page opened with nothing beneath it, which then stays. A missing shippingPriceId
// argument leaves the optional empty.
void registerShippingPricePage(PageRegistry& pages) {
  pages.registerPage(QStringLiteral("ShippingPriceCreateView"), [](const PageRequest& request) -> QWidget* {
    const QString storeId = request.arguments.value(QStringLiteral("storeId")).toString();
    std::optional<QString> priceId;
    if (request.arguments.contains(QStringLiteral("shippingPriceId")))
      priceId = request.arguments.value(QStringLiteral("shippingPriceId")).toString();
    QPointer<Router> router(request.router);
    return new ShippingPriceCreateView(
        storeId, priceId,
        [router] {
          if (router && router->canPop()) router->pop();
        },
        request.parent);
  });
}

}  // namespace ravureda

#include "moc_shipping_price_create_view.cpp"
