/*
 * Shows the store's domain as one settings row and, in a side panel, leads through three steps:
 * name the domain, choose a record type and copy its DNS records, then check them. The page and
 * the panel each take a holder for the store id; clicks add events to it, and its state changes
 * come back to redraw the widgets. Results of requests arrive as notices with a serial number, and
 * both sides remember the last serial shown so that a notice appears once. The verified mark and
 * the live address come from the store itself, not from the holder.
 */
#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/store_settings/custom_domain_bloc.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

// One line of the tile: the text in monospace, cut at the end, and its copy
// button.
QToolButton* dnsRecordLine(QVBoxLayout* column, const QString& text, const QString& name) {
  // Builds the line and returns its copy button unconnected; the caller decides what a click
  // copies. The button's object name is the label's plus "Copy", as in dnsRecordHostCopy.
  auto* line = new QHBoxLayout;
  line->setSpacing(4);
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  placeDataTextAtStart(*label);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSizeF(9);
  label->setFont(mono);
  // An empty text shows a dash and gets a disabled copy button, so the dash itself can't be
  // copied.
  const QString shown = text.isEmpty() ? QStringLiteral("—") : text;
  // The tooltip carries the whole text, since the label may show a shortened one.
  label->setToolTip(text);
  label->setMinimumWidth(40);
  // Measured with the label's own metrics, so this has to come after setFont(); with the default
  // font the cut at 260 pixels would fall in the wrong place.
  label->setText(label->fontMetrics().elidedText(shown, Qt::ElideRight, 260));
  line->addWidget(label, 1);
  auto* copy = new QToolButton;
  copy->setObjectName(name + QStringLiteral("Copy"));
  copy->setAutoRaise(true);
  copy->setMinimumSize(28, 28);
  copy->setIcon(lineIcon(LineIcon::copy, currentTheme().colorScheme.onSurface, 16));
  copy->setEnabled(!text.isEmpty());
  line->addWidget(copy);
  column->addLayout(line);
  return copy;
}

}  // namespace

DnsRecordTile::DnsRecordTile(DnsRecord record, ClipboardService& clipboard, QWidget* parent)
    : QWidget(parent), record_(std::move(record)), clipboard_(clipboard) {
  setObjectName(QStringLiteral("dnsRecordTile"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(10);
  auto* type = new QLabel(record_.type);
  type->setObjectName(QStringLiteral("dnsRecordType"));
  type->setTextFormat(Qt::PlainText);
  type->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // One width for every type, so that the hosts and values line up.
  type->setAlignment(Qt::AlignCenter);
  // The padding and border of the style below take 2 * (6 + 1) = 14 pixels of the added 16, so
  // "CNAME" fits and a shorter "A" gets a badge of the same width.
  type->setMinimumWidth(type->fontMetrics().horizontalAdvance(QStringLiteral("CNAME")) + 16);
  type->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px; padding: 2px 6px; }")
                          .arg(currentTheme().colorScheme.outline.name(QColor::HexArgb)));
  row->addWidget(type, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  // Both buttons copy from record_, not from the labels, so a value cut on screen is still copied
  // whole.
  copyHost_ = dnsRecordLine(column, record_.host, QStringLiteral("dnsRecordHost"));
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background: %1;").arg(currentTheme().roles.divider.name(QColor::HexArgb)));
  column->addWidget(divider);
  copyValue_ = dnsRecordLine(column, record_.value, QStringLiteral("dnsRecordValue"));
  row->addLayout(column, 1);
  connect(copyHost_, &QToolButton::clicked, this, [this] { copy(record_.host); });
  connect(copyValue_, &QToolButton::clicked, this, [this] { copy(record_.value); });
}

// Puts the text on the clipboard and reports the outcome in a snack bar; the success message
// repeats the copied text after a colon.
void DnsRecordTile::copy(const QString& text) {
  if (text.isEmpty()) return;
  if (!copyToClipboard(clipboard_, text)) {
    SnackbarContextX::showErrorSnackBar(this, copyFailedText());
    return;
  }
  const QString copied = LocaleSettings::instance().currentTranslations().app().general().copy();
  SnackbarContextX::showInfoSnackBar(this, copied + QStringLiteral(": ") + text);
}

namespace {

// Looked up anew on each call, so a redraw after a language change picks up the new texts.
const Translations& domainPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// Plain text keeps markup in domain names or server messages from being interpreted. `small` gives
// 0.9 of the font size in the muted colour.
QLabel* domainPlainLabel(const QString& text, bool small = false) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (small) {
    QFont font = label->font();
    font = scaledFont(font, 0.9);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
  }
  return label;
}

QPushButton* domainButton(const QString& text, const QString& name, ThemeRole role) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  setThemeRole(button, role);
  return button;
}

// A button that shows a 20 by 20 ring instead of its text while `busy`.
void showDomainBusy(QPushButton* button, bool busy, const QString& text) {
  // Disabling the button while busy also keeps a second click from sending the same request again.
  button->setEnabled(!busy);
  // The ring from an earlier call is found and reused, so the button gets its inner layout once. A
  // button that has not been busy yet has no ring and skips setVisible() below.
  auto* ring = button->findChild<ProgressSpinner*>();
  if (busy && !ring) {
    ring = new ProgressSpinner(20, button);
    auto* inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(ring, 0, Qt::AlignCenter);
  }
  if (ring) ring->setVisible(busy);
  // The text is passed in on each call because it is blanked while busy and could not be read back
  // from the button. It also carries a new language into a button that is kept.
  button->setText(busy ? QString() : text);
}

// The snack bar of a holder's notice.
void showDomainNotice(QWidget* context, const CustomDomainNotice& notice) {
  const auto& setup = domainPageTexts().settingsView().domainSetup();
  using Kind = CustomDomainNotice::Kind;
  // A refusal without detail falls back to the general validation message, while a failure shows
  // its detail as it stands. Removal has no text of its own here and uses the settings' general
  // success message.
  switch (notice.kind) {
    case Kind::domainAdded: SnackbarContextX::showSuccessSnackBar(context, setup.domainAdded()); break;
    case Kind::verified:
      SnackbarContextX::showSuccessSnackBar(context, domainPageTexts().settingsView().domain().verified());
      break;
    case Kind::allRecordsFound: SnackbarContextX::showSuccessSnackBar(context, setup.allRecordsFound()); break;
    case Kind::recordsMissing: SnackbarContextX::showErrorSnackBar(context, setup.someRecordsMissing()); break;
    case Kind::removed:
      SnackbarContextX::showSuccessSnackBar(context, domainPageTexts().settingsView().messages().updatedSuccessfully());
      break;
    case Kind::refused:
      SnackbarContextX::showErrorSnackBar(context, notice.detail.isEmpty() ? setup.validationError() : notice.detail);
      break;
    case Kind::failed: SnackbarContextX::showErrorSnackBar(context, notice.detail); break;
  }
}

// The column of a step's content, indented under its header.
QVBoxLayout* domainStepColumn(QWidget* box) {
  // The left margin of 32 pixels clears the 24 pixel badge of the step header above.
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(32, 0, 0, 8);
  column->setSpacing(8);
  return column;
}

// Clears a column of widgets at once.
void clearDomainLayout(QLayout* layout) {
  // takeAt() hands over the item, so both it and its widget must be deleted here; for an item
  // without a widget the first delete is a no-op. Widgets inside a nested layout would not be
  // reached, so columns cleared this way should hold their widgets directly, as the steps column
  // does.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}


// A step's header: a button as tall as its row asks for its width, so that a
// title on two lines shows whole (a push button sizes itself by its own text).
class DomainStepButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // The width of 0 in expandedTo() leaves the layout's width alone and raises just the height to
  // the minimum.
  [[nodiscard]] QSize sizeHint() const override {
    return layout() ? layout()->sizeHint().expandedTo(QSize(0, minimumHeight())) : QPushButton::sizeHint();
  }
  [[nodiscard]] QSize minimumSizeHint() const override {
    return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint();
  }
  // Tells the surrounding layout to ask heightForWidth(); without it a wrapped title would not get
  // its extra height.
  [[nodiscard]] bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
  [[nodiscard]] int heightForWidth(int width) const override {
    // The minimum height is a floor: with the 36 set by stepHeader(), a layout that needs 30 gives
    // 36, and one that needs 52 for two lines gives 52.
    return layout() ? std::max(minimumHeight(), layout()->totalHeightForWidth(width)) : QPushButton::heightForWidth(width);
  }
};

}  // namespace

// ---- the setup panel -----------------------------------------------------------

DomainSetupPanel::DomainSetupPanel(SettingsPageServices page, DomainSettingsServices services, QString storeId,
                                   std::optional<QString> initialName, std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      page_(std::move(page)),
      services_(std::move(services)),
      holder_(services_.holders(storeId)),
      close_(std::move(close)),
      key_(new FormKey(this)) {
  setObjectName(QStringLiteral("domainSetupPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);

  // The first step's form lives as long as the panel, so the text stays.
  addStep_ = new QWidget;
  QVBoxLayout* form = domainStepColumn(addStep_);
  // The texts are fetched inside the callable, so a validation message comes in the language
  // current at the time of the check.
  field_ = new FormTextField(*key_, QString(), QStringLiteral("name"), [](const QString& text) {
    return domainValidator(std::optional<QString>(text), domainPageTexts());
  });
  field_->setObjectName(QStringLiteral("domainField"));
  field_->edit()->setPlaceholderText(QStringLiteral("example.com"));
  field_->edit()->addAction(lineIcon(LineIcon::globe, currentTheme().colorScheme.onSurface, 18),
                            QLineEdit::LeadingPosition);
  // Set before textChanged is connected below: the handler calls render(), which needs steps_, and
  // that does not exist yet.
  if (initialName) field_->edit()->setText(*initialName);
  form->addWidget(field_);
  // Created without text; render() fills it in through showDomainBusy().
  save_ = domainButton(QString(), QStringLiteral("domainSave"), ThemeRole::filledButton);
  connect(save_, &QPushButton::clicked, this, [this] { submitDomain(); });
  form->addWidget(save_);
  // Each edit redraws, because the first step's check mark and the fallback in liveDomain() depend
  // on the field's text.
  connect(field_->edit(), &QLineEdit::textChanged, this, [this] { render(); });

  steps_ = new QWidget;
  auto* stepColumn = new QVBoxLayout(steps_);
  stepColumn->setContentsMargins(0, 0, 0, 0);
  stepColumn->setSpacing(4);
  column->addWidget(steps_);
  column->addStretch(1);

  // The order matters: the loaded name is applied first and the redraw comes last, so the headers
  // are drawn from the new field text.
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] {
    const CustomDomainState& state = holder_->state();
    // The status load's name goes into the field once.
    if (state.loadedName && state.loadedName != appliedName_) {
      // Remembering the name protects what the user types: if "shop.example" was loaded and then
      // edited, later states still carry "shop.example", which equals appliedName_, and the field
      // is left alone.
      appliedName_ = state.loadedName;
      field_->edit()->setText(*state.loadedName);
    }
    // The notice stays in the state across later changes, so its serial, not its presence, tells
    // whether it is new.
    if (state.notice && state.notice->serial != notified_) {
      notified_ = state.notice->serial;
      notify(*state.notice);
    }
    render();
  });
  // The live address is taken from the store, so a change there has to redraw the panel too.
  connect(page_.stores, &BlocBase::stateChanged, this, [this] { render(); });
  onLanguageChange(this, [this] { render(); });
  // First draw: it places the form in the column and gives the save button its text.
  render();
  // Sent after the connections are made, so the answer reaches the handler above. A missing or
  // blank name loads nothing.
  if (initialName && !initialName->trimmed().isEmpty())
    holder_->add(custom_domain_event::LoadStatus{*initialName});
}

DomainSetupPanel::~DomainSetupPanel() = default;

void DomainSetupPanel::submitDomain() {
  // While a submission runs the form is not even validated, so a repeated call leaves the field's
  // messages as they are.
  if (holder_->state().submitting || !key_->validate()) return;
  const QString name = field_->text().trimmed();
  // An empty field passes the check and sends nothing.
  if (name.isEmpty()) return;
  holder_->add(custom_domain_event::Submit{name});
}

void DomainSetupPanel::notify(const CustomDomainNotice& notice) { showDomainNotice(this, notice); }

// The store's saved name wins over the field, which may hold an edit not yet saved. The trimmed
// field text serves when the store has no domain or an empty name.
QString DomainSetupPanel::liveDomain() const {
  const std::optional<quelva::Store> store = page_.stores->state().store;
  if (store && store->domain && !store->domain->name.isEmpty()) return store->domain->name;
  return field_->text().trimmed();
}

// `index` counts from 0 and shows as index + 1. `mark` is 0 for the number, 1 for a check and 2
// for an error; 2 colours the badge as an error even on a step not reached.
QWidget* DomainSetupPanel::stepHeader(int index, const QString& title, bool reached, int mark) {
  const Theme& theme = currentTheme();
  auto* header = new DomainStepButton;
  header->setObjectName(QStringLiteral("domainStep_") + QString::number(index));
  header->setFlat(true);
  header->setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(header);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(10);
  // Numbered, complete (a check) or in error (an exclamation mark).
  const QColor tint = mark == 2 ? theme.colorScheme.error : reached ? theme.colorScheme.primary : theme.roles.mutedText;
  // The number reads on a step not reached yet too: the muted ground is
  // light in the dark theme.
  const QColor ink =
      tint == theme.roles.mutedText ? readableOn(theme.colorScheme.onPrimary, tint) : theme.colorScheme.onPrimary;
  auto* badge = new QLabel;
  badge->setObjectName(QStringLiteral("domainStepMark"));
  // Half of 24 is the radius of 12 in the style below, which makes the badge a circle.
  badge->setFixedSize(24, 24);
  badge->setAlignment(Qt::AlignCenter);
  badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; font-weight: 600; }")
                           .arg(tint.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
  if (mark == 1) badge->setPixmap(lineIcon(LineIcon::check, ink, 16).pixmap(16, 16));
  else badge->setText(mark == 2 ? QStringLiteral("!") : QString::number(index + 1));
  line->addWidget(badge);
  // A long title (French at 420) takes a second line; the header grows to it
  // (a button with a layout takes the height its layout asks for a width).
  QLabel* text = domainPlainLabel(title);
  text->setWordWrap(true);
  QFont font = text->font();
  // The current step is read from the holder while drawing, so the weight moves to another title
  // with the next render().
  font.setWeight(holder_->state().step == index ? QFont::DemiBold : QFont::Normal);
  text->setFont(font);
  text->setStyleSheet(
      QStringLiteral("color: %1;").arg((reached ? theme.colorScheme.onSurface : theme.roles.mutedText).name(QColor::HexArgb)));
  line->addWidget(text, 1);
  header->setMinimumHeight(36);
  // A push button's default vertical policy is Fixed, which would hold the header to its size
  // hint; Minimum lets it grow for a wrapped title.
  header->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  // The index is sent for every header, reached or not; which step is shown then follows from the
  // holder's state.
  connect(header, &QPushButton::clicked, this, [this, index] { holder_->add(custom_domain_event::ShowStep{index}); });
  return header;
}

// Builds the second step from the holder's current state and returns it without a parent; render()
// adds it to the column, which takes it over. A change of method is drawn by building the step
// again.
QWidget* DomainSetupPanel::recordsStep() {
  const CustomDomainState& state = holder_->state();
  const auto& setup = domainPageTexts().settingsView().domainSetup();
  auto* box = new QWidget;
  QVBoxLayout* column = domainStepColumn(box);
  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  // A button group is exclusive by default, so one method stays checked. Its parent is the box, so
  // it goes away with the step.
  auto* group = new QButtonGroup(box);
  for (const QString& method : state.methods) {
    // Any method other than "A" is labelled as CNAME.
    auto* segment = new QPushButton(method == u"A" ? setup.methodA() : setup.methodCname());
    segment->setObjectName(QStringLiteral("domainMethod_") + method);
    segment->setCheckable(true);
    segment->setChecked(method == state.method);
    setThemeRole(segment, method == state.method ? ThemeRole::filledButton : ThemeRole::outlinedButton);
    group->addButton(segment);
    connect(segment, &QPushButton::clicked, this, [this, method] {
      // Clicking the method already chosen sends nothing. The comparison uses the state at the
      // click, not the one at drawing.
      if (holder_->state().method != method) holder_->add(custom_domain_event::SelectMethod{method});
    });
    segments->addWidget(segment, 1);
  }
  column->addLayout(segments);
  const QList<DnsRecord> records = state.records();
  // Without records the step shows a hint, and the button to the next step stays disabled.
  if (records.isEmpty()) {
    QLabel* none = domainPlainLabel(setup.noRecordsYet(), true);
    none->setObjectName(QStringLiteral("domainNoRecords"));
    column->addWidget(none);
  }
  // The clipboard service must be set by the time there are records to show, as the tile takes it
  // by reference.
  for (const DnsRecord& record : records) column->addWidget(new DnsRecordTile(record, *services_.clipboard));
  QPushButton* next = domainButton(setup.next(), QStringLiteral("domainNext"), ThemeRole::filledButton);
  next->setEnabled(!records.isEmpty());
  // Steps count from 0, so 2 is the verification step.
  connect(next, &QPushButton::clicked, this, [this] { holder_->add(custom_domain_event::ShowStep{2}); });
  column->addWidget(next);
  return box;
}

// Draws one of two views: the live address with a button to open it once the records resolve,
// otherwise the result of each check with a button to check again.
QWidget* DomainSetupPanel::verifyStep() {
  const CustomDomainState& state = holder_->state();
  const Theme& theme = currentTheme();
  const auto& setup = domainPageTexts().settingsView().domainSetup();
  auto* box = new QWidget;
  QVBoxLayout* column = domainStepColumn(box);
  // Made before the branch because both views end with it. It has no parent until one of them adds
  // it to its button row.
  QPushButton* close = domainButton(domainPageTexts().app().general().close(), QStringLiteral("domainClose"),
                                    ThemeRole::outlinedButton);
  connect(close, &QPushButton::clicked, this, [this] {
    if (close_) close_();
  });
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  if (state.resolved) {
    // The address is fixed at drawing and captured by the click below, so the link opened is the
    // one shown, even if the field has changed since.
    const QString address = QStringLiteral("https://") + liveDomain();
    auto* live = new QHBoxLayout;
    live->addWidget(new LineIconWidget(LineIcon::checkCircleOutline, theme.roles.success, 28));
    auto* lines = new QVBoxLayout;
    QLabel* title = domainPlainLabel(setup.domainIsLive());
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    title->setObjectName(QStringLiteral("domainLive"));
    lines->addWidget(title);
    auto* url = new QLabel;
    url->setObjectName(QStringLiteral("domainLiveAddress"));
    url->setTextFormat(Qt::PlainText);
    url->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Cut to 280 pixels using the fixed font set just before; the tooltip and the link keep the
    // full address.
    url->setText(url->fontMetrics().elidedText(address, Qt::ElideRight, 280));
    url->setToolTip(address);
    lines->addWidget(url);
    live->addLayout(lines, 1);
    column->addLayout(live);
    QPushButton* open = domainButton(setup.openStore(), QStringLiteral("domainOpenStore"), ThemeRole::filledButton);
    connect(open, &QPushButton::clicked, this, [this, address] {
      // A failure to open says nothing.
      if (page_.urls) page_.urls->open(QUrl(address));
    });
    buttons->addWidget(open, 1);
    buttons->addWidget(close, 1);
    column->addLayout(buttons);
    return box;
  }
  column->addWidget(domainPlainLabel(setup.checkRecordsLive(), true));
  // One line per check: icon, name with message, and a status word. The icon and the word share
  // one colour, success or error.
  for (const DnsRecordCheck& check : state.checks) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    const QColor tone = check.found ? theme.roles.success : theme.colorScheme.error;
    line->addWidget(new LineIconWidget(check.found ? LineIcon::checkCircleOutline : LineIcon::errorOutline, tone, 20));
    QLabel* text = domainPlainLabel(isolatedText(check.name) + QStringLiteral(" — ") + isolatedText(check.message));
    text->setObjectName(QStringLiteral("domainCheckLine"));
    // The record's name sets the text's own direction; the line still starts
    // on the window's side.
    text->setAlignment(startSide(*this) | Qt::AlignVCenter);
    line->addWidget(text, 1);
    QLabel* word = domainPlainLabel(check.found ? setup.found() : setup.missing());
    word->setObjectName(QStringLiteral("domainCheckStatus"));
    // The status word stays on one line; the text beside it has the stretch and does the wrapping.
    word->setWordWrap(false);
    QFont small = word->font();
    small = scaledFont(small, 0.85);
    small.setWeight(QFont::DemiBold);
    word->setFont(small);
    word->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name(QColor::HexArgb)));
    line->addWidget(word);
    column->addLayout(line);
  }
  // An empty list means that no result is there yet, so the button offers a first check; after
  // that it offers another one.
  const QString label = state.checks.isEmpty() ? setup.checkDns() : setup.checkAgain();
  QPushButton* checkButton = domainButton(label, QStringLiteral("domainCheck"), ThemeRole::filledButton);
  // The button is new on each draw, so the ring is created again here whenever a check is running.
  showDomainBusy(checkButton, state.checking, label);
  connect(checkButton, &QPushButton::clicked, this, [this] { holder_->add(custom_domain_event::CheckDns{}); });
  buttons->addWidget(checkButton, 1);
  buttons->addWidget(close, 1);
  column->addLayout(buttons);
  return box;
}

// Redraws the whole panel from the holder's state and the field's text. It runs on each state
// change, edit and language change, so it must not send events or change the field.
void DomainSetupPanel::render() {
  const CustomDomainState& state = holder_->state();
  const auto& setup = domainPageTexts().settingsView().domainSetup();
  showDomainBusy(save_, state.submitting, setup.saveDomain());
  // The cast relies on the constructor having given steps_ a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(steps_->layout());
  // The form of the first step is kept; everything else is drawn anew.
  column->removeWidget(addStep_);
  // Taken out of the column and off its parent first; otherwise clearDomainLayout() would delete
  // the form together with field_ and save_, which the panel goes on using.
  addStep_->setParent(nullptr);
  clearDomainLayout(column);
  const bool named = !field_->text().trimmed().isEmpty();
  const bool hasRecords = !state.records().isEmpty();
  column->addWidget(stepHeader(0, setup.addDomain(), true, named ? 1 : 0));
  column->addWidget(addStep_);
  // Changing a widget's parent hides it, so visibility has to be set again after the form is back
  // in the column.
  addStep_->setVisible(state.step == 0);
  column->addWidget(stepHeader(1, setup.chooseMethod(), state.step >= 1, hasRecords ? 1 : 0));
  if (state.step == 1) column->addWidget(recordsStep());
  // Resolved gives a check, results without resolution give the error mark, and no results give
  // the plain number. With two checks of which one is missing and `resolved` false, the mark is 2
  // and the badge shows "!".
  const int verifyMark = state.resolved ? 1 : !state.checks.isEmpty() ? 2 : 0;
  column->addWidget(stepHeader(2, setup.verifyComplete(), state.step == 2, verifyMark));
  if (state.step == 2) column->addWidget(verifyStep());
}

PanelRoute* openDomainSetupPanel(QWidget* context, SettingsPageServices page, DomainSettingsServices services,
                                 const QString& storeId, std::optional<QString> initialName) {
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    route.nameDraft([] { return domainPageTexts().settingsView().domain().websiteDomain(); });
    // The close callback is kept by the panel, so it holds a guarded pointer: if the route is
    // already gone, closing does nothing.
    QPointer<PanelRoute> self(&route);
    auto* panel = new DomainSetupPanel(page, services, storeId, initialName, [self] {
      if (self) self->dismiss();
    });
    StandardPanelContent::Options options;
    options.width = 460;
    return new StandardPanelContent(route, panel, options);
  });
}

// ---- the page ----------------------------------------------------------------

namespace {

// Both parameters are taken by value because the coroutine outlives its caller: they stay in its
// frame while the question is open. The guarded pointer turns null if the page is destroyed
// meanwhile, and the answer is then dropped.
QCoro::Task<void> askDomainRemoval(QPointer<DomainSettingsView> page, SnackbarContextX::ConfirmTexts asked) {
  auto asking = SnackbarContextX::confirm(page, asked);
  const bool yes = co_await std::move(asking);
  if (yes && page) page->startRemoval();
}

}  // namespace

// The storeId parameter is moved into the base, so the holder is looked up with this->storeId()
// instead. domain_ must be declared before holder_, since members are initialised in declaration
// order.
DomainSettingsView::DomainSettingsView(SettingsPageServices services, QString storeId, DomainSettingsServices domain,
                                       QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return domainPageTexts().settingsView().domain().websiteDomain(); }, parent),
      domain_(std::move(domain)),
      holder_(domain_.holders(this->storeId())) {
  setObjectName(QStringLiteral("DomainSettingsView"));
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] { follow(); });
  render();
}

// The snack bar queue is shared and outlives the page, so a loading message still open has to be
// closed here or it would stay after the page is gone.
DomainSettingsView::~DomainSettingsView() {
  if (loadingSnack_) SnackBarQueue::instance().close(*loadingSnack_);
}

// Handles a state change in two parts: a new notice is shown, and the row is redrawn if the
// verification flag changed.
void DomainSettingsView::follow() {
  const CustomDomainState& state = holder_->state();
  if (state.notice && state.notice->serial != notified_) {
    notified_ = state.notice->serial;
    // The loading message goes before the result is shown. If a notice of something else arrives
    // while the removal is still running, the message stays.
    if (loadingSnack_ && !state.removing) {
      SnackBarQueue::instance().close(*loadingSnack_);
      loadingSnack_.reset();
    }
    showDomainNotice(this, *state.notice);
  }
  // `verifying` is the one part of the holder's state that the row shows, so other changes need no
  // redraw. renderStore() records the value it drew.
  if (state.verifying != verifyingDrawn_) render();
}

void DomainSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = domainPageTexts();
  const auto& words = texts.settingsView().domain();
  const bool verifying = holder_->state().verifying;
  verifyingDrawn_ = verifying;
  auto* title = new QWidget;
  auto* line = new QHBoxLayout(title);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  // No domain is passed on as an empty optional, which keeps it apart from a domain whose name is
  // an empty string.
  const std::optional<QString> name = store.domain ? std::optional<QString>(store.domain->name) : std::nullopt;
  line->addWidget(textOrFlag(name, words.domainName()));
  const bool verified = store.domain && store.domain->verifiedAt;
  if (verified) {
    auto* seal = new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().colorScheme.primary, 18);
    seal->setObjectName(QStringLiteral("domainVerified"));
    seal->setToolTip(words.verified());
    line->addWidget(seal);
  }
  line->addStretch(1);
  // The buttons depend on the domain: none gives edit, an unverified one gives check and delete,
  // and a verified one gives delete alone.
  QList<QWidget*> trailing;
  if (store.domain && !verified) {
    QToolButton* check = settingsRowButton(LineIcon::refresh, QStringLiteral("domainCheckVerification"),
                                           texts.settingsView().domainSetup().checkVerification(),
                                           [this] { verifyDomain(); });
    // While the verification runs the button is disabled and a ring takes the place of its icon.
    // The end of the run redraws the row through follow(), which brings the icon back.
    check->setEnabled(!verifying);
    if (verifying) {
      check->setIcon(QIcon());
      auto* ring = new ProgressSpinner(20, check);
      auto* inside = new QHBoxLayout(check);
      inside->setContentsMargins(0, 0, 0, 0);
      inside->addWidget(ring, 0, Qt::AlignCenter);
    }
    trailing.append(check);
  }
  if (store.domain)
    trailing.append(settingsRowButton(LineIcon::trash, QStringLiteral("domainDelete"), words.deleteDomain(),
                                      [this] { deleteDomain(); }));
  else
    trailing.append(settingsRowButton(LineIcon::edit, QStringLiteral("domainEdit"), texts.app().general().edit(),
                                      [this] { openSetupPanel(); }));
  QWidget* row = settingsRow(settingsRowIcon(LineIcon::globe), title, words.websiteDomain(), trailing,
                             [this] { openDomain(); });
  row->setObjectName(QStringLiteral("domainRow"));
  card.addWidget(row);
}

// Offered just while the store has no domain, so there is no name to pass: the panel starts with
// an empty field and loads no status.
void DomainSettingsView::openSetupPanel() {
  openDomainSetupPanel(this, services(), domain_, storeId(), std::nullopt);
}

// The outcome comes back through follow(), as the verifying flag and a notice.
void DomainSettingsView::verifyDomain() { holder_->add(custom_domain_event::Verify{}); }

void DomainSettingsView::deleteDomain() {
  const auto& texts = domainPageTexts();
  SnackbarContextX::ConfirmTexts asked{texts.settingsView().domain().deleteDomain(),
                                       texts.settingsView().domain().sureWantDeleteDomain(),
                                       texts.app().general().cancel(), texts.app().general().delete_()};
  // The task is not waited for; the coroutine goes on by itself once the user answers and calls
  // startRemoval() on a yes.
  askDomainRemoval(QPointer<DomainSettingsView>(this), asked);
}

void DomainSettingsView::startRemoval() {
  // Checked after the confirmation, because a removal may have started while the question was
  // open.
  if (holder_->state().removing) return;
  // The handle is kept so that follow() can close the message when the removal ends, or the
  // destructor if the page goes first.
  loadingSnack_ = SnackbarContextX::showLoadingSnackBar(this, domainPageTexts().app().general().update() + QStringLiteral("..."));
  holder_->add(custom_domain_event::Remove{});
}

// Opens the stored domain over https when the row is clicked; without a store or a domain the
// click has no effect.
void DomainSettingsView::openDomain() {
  const std::optional<quelva::Store> store = openStore();
  if (!store || !store->domain) return;
  const QUrl address(QStringLiteral("https://") + store->domain->name);
  // A missing launcher and a failed launch give the same error message. The null check comes
  // first, so open() is not called without a launcher.
  if (!services().urls || !services().urls->open(address))
    SnackbarContextX::showErrorSnackBar(this, domainPageTexts().settingsView().domain().errorOpeningLink());
}

}  // namespace ravureda

#include "moc_domain_settings_view.cpp"

