/*
 * Shows one of two views for the current store: the linking step until its Google Sheets record
 * holds an OAuth grant, then the settings form. State changes of the stores holder run the page's
 * render(), which keeps the view in place while it still fits and otherwise replaces it. The form
 * edits its own copy of the record and enables Save by comparing that copy with the stored one.
 * Saving and linking run as coroutines that hold their view through a QPointer and check it after
 * the request, because the view may be gone by then.
 */
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_integration_settings_page.h"

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_google_sheets_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_columns_editor.h"
#include "quelva_ravureda/src/integrations/google_sheets/sync_google_sheets_headers.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "timing/clock.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Looks up the current translations at each call, so a callback that reads its text through here
// gets the language in use at that moment.
const Translations& sheetsPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// The linking step and the settings stand in a column at most this wide.
constexpr int kSheetsPageWidth = 600;

// A record alone is not enough: a store can have Google Sheets settings without a grant, and it
// then still gets the linking step.
bool linkedToGoogle(const quelva::Store& store) {
  return store.integrations.googleSheet && store.integrations.googleSheet->oauth2.has_value();
}

// Plain text keeps QLabel from reading a text that contains tags as rich text.
QLabel* sheetsPageLabel(const TextStyle& style, bool bold = false) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = UiScale::instance().font(style);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

QFrame* sheetsPageDivider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(currentTheme().colorScheme.outlineVariant)));
  return line;
}

// An outlined card: its bold title, a divider, then what the caller adds.
QVBoxLayout* sheetsPageCard(QVBoxLayout* column, const QString& objectName, QLabel*& title) {
  QuelvaCard::Options options;
  options.radius = 12;
  options.borderColor = currentTheme().colorScheme.outlineVariant;
  auto* card = new QuelvaCard(nullptr, options);
  card->setObjectName(objectName);
  QVBoxLayout* content = card->contentLayout();
  content->setContentsMargins(UiScale::instance().margins(16));
  content->setSpacing(UiScale::instance().px(12));
  // The label goes back to the caller without a text; the caller sets it in its bindTexts
  // callback.
  title = sheetsPageLabel(currentTheme().textTheme.titleMedium, true);
  content->addWidget(title);
  content->addWidget(sheetsPageDivider());
  column->addWidget(card);
  return content;
}

// The three pictures of the linking step: a spreadsheet filling with
// orders, drawn here rather than shipped as images. The dots under them
// choose one; they turn by themselves every five seconds.
class GoogleSheetsSlides final : public QWidget {
 public:
  explicit GoogleSheetsSlides(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("googleSheetsSlides"));
    setMinimumHeight(UiScale::instance().px(200));
    setMaximumHeight(UiScale::instance().px(200));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    schedule();
  }

  [[nodiscard]] int page() const { return page_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme& theme = currentTheme();
    UiScale& scale = UiScale::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, scale.px(12), scale.px(12));
    painter.setClipPath(clip);
    const QColor green(0x0F, 0x9D, 0x58);
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, QColor(0xE6, 0xF4, 0xEA));
    fill.setColorAt(1, page_ == 1 ? QColor(0xD2, 0xEC, 0xDB) : QColor(0xF1, 0xF8, 0xF3));
    painter.fillRect(area, fill);

    // The sheet: a header row in green, then rows; the slides fill more rows.
    const double sheetWidth = std::min(area.width() - scale.px(48), double(scale.px(360)));
    // Leaves 24 above the sheet and 32 below it for the dots. In the 200 high widget at scale 1
    // the sheet runs from 24 to 168, and the dots from 182 to 190.
    const QRectF sheet(area.center().x() - sheetWidth / 2, scale.px(24), sheetWidth, area.height() - scale.px(56));
    painter.setPen(QPen(theme.colorScheme.outlineVariant, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(sheet, scale.px(6), scale.px(6));
    const int rows = 5;
    const int columns = 4;
    const double rowHeight = sheet.height() / rows;
    const double columnWidth = sheet.width() / columns;
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    QPainterPath header;
    header.addRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), rowHeight), scale.px(6), scale.px(6));
    painter.drawPath(header);
    // Pages 0, 1 and 2 fill rows up to 2, 3 and 4. Row 0 is the header, so the last page fills the
    // whole sheet of five rows.
    const int filled = page_ + 2;
    for (int row = 1; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        if (row > filled) continue;
        const QRectF cell(sheet.left() + column * columnWidth + scale.px(8), sheet.top() + row * rowHeight + rowHeight / 3,
                          columnWidth * (column == 0 ? 0.5 : 0.7), rowHeight / 3);
        QColor bar = green;
        // On the last page the bottom row is drawn stronger than the rows above it; on the other
        // pages all filled rows look the same.
        bar.setAlpha(row == filled && page_ == 2 ? 200 : 70);
        painter.setBrush(bar);
        painter.drawRoundedRect(cell, cell.height() / 2, cell.height() / 2);
      }
    painter.setPen(QPen(theme.colorScheme.outlineVariant, 1));
    for (int row = 2; row < rows; ++row)
      painter.drawLine(QPointF(sheet.left(), sheet.top() + row * rowHeight), QPointF(sheet.right(), sheet.top() + row * rowHeight));

    // The page dots, at the bottom.
    const double dot = scale.px(8);
    const double gap = scale.px(8);
    // Three dots and two gaps of 8 are 40 wide at scale 1, so the first dot starts 20 left of the
    // centre.
    double x = area.center().x() - (3 * dot + 2 * gap) / 2;
    // The click boxes are rebuilt at each paint because they depend on the widget's width. Until
    // the first paint the list is empty and a click goes to QWidget.
    dots_.clear();
    for (int i = 0; i < 3; ++i) {
      const QRectF box(x, area.bottom() - scale.px(18), dot, dot);
      // The click box is 4 larger than the dot on each side. At scale 1 an 8 wide dot gets a 16
      // wide box, and neighbouring boxes just touch.
      dots_.append(box.adjusted(-4, -4, 4, 4));
      painter.setPen(Qt::NoPen);
      painter.setBrush(i == page_ ? green : theme.colorScheme.outlineVariant);
      painter.drawEllipse(box);
      x += dot + gap;
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    for (int i = 0; i < dots_.size(); ++i)
      if (dots_.at(i).contains(event->position())) {
        showPage(i);
        return;
      }
    QWidget::mouseReleaseEvent(event);
  }

 private:
  // Both a click on a dot and the timer come through here. The timer passes page_ + 1, so after
  // page 2 it asks for 3, which wraps to 0. Scheduling again here is what keeps the slides
  // turning, since the timer fires once.
  void showPage(int page) {
    page_ = page % 3;
    update();
    schedule();
  }
  void schedule() { timer_ = timing::clock().singleShot(std::chrono::seconds(5), this, [this] { showPage(page_ + 1); }); }

  int page_ = 0;
  QList<QRectF> dots_;
  timing::Timer timer_;
};

}  // namespace

// ---- the settings ----

GoogleSheetsIntegrationSettings::GoogleSheetsIntegrationSettings(GoogleSheetsPageServices services,
                                                                 const quelva::Store& store, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      store_(store),
      googleSheets_(store.integrations.googleSheet.value_or(quelva::GoogleSheetsIntegration{})),
      form_(new FormKey(this)),
      save_(new QPushButton) {
  // googleSheets_ is the copy being edited, while store_ keeps the stored record it is compared
  // with. A store without a record starts from a default one.
  setObjectName(QStringLiteral("googleSheetsIntegrationSettings"));
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The bar: back, the title, Save.
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("googleSheetsSettingsBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(scale.px(8), scale.px(8), scale.px(16), scale.px(8));
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("googleSheetsSettingsBack"));
  back->setAutoRaise(true);
  showReadingChevron(back, ReadingWay::back, theme.colorScheme.onSurface, scale.px(22));
  connect(back, &QToolButton::clicked, this, [this] {
    // The callback may be unset, and calling an empty std::function throws.
    if (services_.back) services_.back();
  });
  barRow->addWidget(back);
  QLabel* title = sheetsPageLabel(theme.textTheme.titleLarge);
  barRow->addWidget(title, 1);
  save_->setObjectName(QStringLiteral("googleSheetsSettingsSave"));
  setThemeRole(save_, ThemeRole::filledButton);
  save_->setIcon(lineIcon(LineIcon::check, theme.colorScheme.onPrimary, 18));
  connect(save_, &QPushButton::clicked, this, &GoogleSheetsIntegrationSettings::save);
  barRow->addWidget(save_);
  layout->addWidget(bar);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("googleSheetsSettingsScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  auto* bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(scale.margins(16));
  auto* content = new QWidget;
  content->setMaximumWidth(scale.px(kSheetsPageWidth));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(16));
  bodyRow->addStretch();
  // The content takes the width until it reaches its maximum; the rest is shared by the stretches
  // on both sides, which centres it.
  bodyRow->addWidget(content, 100);
  bodyRow->addStretch();
  scroll->setWidget(body);
  layout->addWidget(scroll, 1);

  QLabel* exportTitle = nullptr;
  QVBoxLayout* exportCard = sheetsPageCard(column, QStringLiteral("googleSheetsExportCard"), exportTitle);
  GoogleSheetFileAndTabSelector::Services selectorServices;
  selectorServices.actions = services_.actions;
  selectorServices.launcher = services_.launcher;
  selectorServices.form = form_;
  // The selector's callback checks this pointer first, so a call that comes after the settings are
  // destroyed does nothing.
  const QPointer<GoogleSheetsIntegrationSettings> self(this);
  selector_ = new GoogleSheetFileAndTabSelector(
      googleSheets_.id, googleSheets_.name,
      [self](const QString& spreadsheetId, const std::optional<QString>& sheetName) {
        if (!self) return;
        // The id is replaced at each call, but the sheet name only when one is passed; without one
        // the copy keeps the name it had.
        self->googleSheets_.id = spreadsheetId;
        if (sheetName) self->googleSheets_.name = *sheetName;
        self->renderSave();
      },
      store.id, selectorServices);
  exportCard->addWidget(selector_);
  auto* activeRow = new QHBoxLayout;
  auto* activeTexts = new QVBoxLayout;
  activeTexts->setSpacing(0);
  QLabel* activeTitle = sheetsPageLabel(theme.textTheme.bodyLarge);
  QLabel* activeHint = sheetsPageLabel(theme.textTheme.bodySmall);
  activeHint->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  activeTexts->addWidget(activeTitle);
  activeTexts->addWidget(activeHint);
  activeRow->addLayout(activeTexts, 1);
  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("googleSheetsActive"));
  // Set before the signal is connected, so showing the stored value does not run the edit handler.
  active_->setChecked(googleSheets_.active);
  connect(active_, &ToggleSwitch::toggled, this, [this](bool on) {
    googleSheets_.active = on;
    renderSave();
  });
  activeRow->addWidget(active_, 0, Qt::AlignVCenter);
  exportCard->addLayout(activeRow);

  QLabel* columnsTitle = nullptr;
  QVBoxLayout* columnsCard = sheetsPageCard(column, QStringLiteral("googleSheetsColumnsCard"), columnsTitle);
  // Wraps a captureless lambda, passed as a function pointer, in a closure that fetches the
  // translations when called. Storing the finished string instead would freeze the language the
  // page was opened in.
  const auto settingsText = [](QString (*read)(const Translations&)) {
    return [read] { return read(sheetsPageTexts()); };
  };
  // The order must follow the fields of Texts: title, hint, add, delete. All four have the same
  // type, so swapped entries would still compile and show the wrong text.
  GoogleSheetsColumnsEditor::Texts columnTexts{
      settingsText([](const Translations& t) { return t.googleSheetsView().settings().columns(); }),
      settingsText([](const Translations& t) { return t.googleSheetsView().settings().reorderHint(); }),
      settingsText([](const Translations& t) { return t.googleSheetsView().settings().addColumn(); }),
      settingsText([](const Translations& t) { return t.googleSheetsView().settings().deleteColumn(); })};
  columns_ = new GoogleSheetsColumnsEditor(googleSheets_.columns, columnTexts);
  // The editor owns the list while it is edited. Its whole list is copied over after each change,
  // so the record to be saved holds the order and switches now on screen.
  connect(columns_, &GoogleSheetsColumnsEditor::columnsChanged, this, [this] {
    googleSheets_.columns = columns_->columns();
    renderSave();
  });
  columnsCard->addWidget(columns_);
  column->addStretch();

  bindTexts(this, [this, title, exportTitle, activeTitle, activeHint, columnsTitle] {
    const auto& texts = sheetsPageTexts().googleSheetsView().settings();
    title->setText(texts.title());
    exportTitle->setText(texts.exportSettings());
    activeTitle->setText(texts.enableService());
    activeHint->setText(texts.enableServiceDescription());
    columnsTitle->setText(texts.customizeColumns());
    save_->setText(sheetsPageTexts().app().general().save());
  });
  // With a stored record the copy still equals it here, so Save starts disabled. Without one
  // hasChanges() is true and Save starts enabled.
  renderSave();
}

// hasChanges() alone would report too much. It is true for a store without a record even if
// nothing was edited, and it can stay true during a save, when the edits are already on their way.
QString GoogleSheetsIntegrationSettings::unsavedDraft() const {
  const bool lost = store_.integrations.googleSheet && !saving_ && hasChanges();
  return lost ? sheetsPageTexts().app().desktopUpdate().unsavedOnQuit().googleSheets() : QString();
}

GoogleSheetsIntegrationSettings::~GoogleSheetsIntegrationSettings() = default;

// Replaces only the side that is compared, not the copy being edited. When the saved record
// arrives here and equals the copy, Save turns off; a record that differs from the copy turns it
// on.
void GoogleSheetsIntegrationSettings::setStore(const quelva::Store& store) {
  store_ = store;
  renderSave();
}

bool GoogleSheetsIntegrationSettings::hasChanges() const {
  // The missing record is tested first, which also guards the dereference after it. A store
  // without a record counts as changed, so the defaults can be saved as they are.
  return !store_.integrations.googleSheet || *store_.integrations.googleSheet != googleSheets_;
}

// Save depends on saving_, store_ and googleSheets_, so code that changes one of them has to call
// this afterwards.
void GoogleSheetsIntegrationSettings::renderSave() { save_->setEnabled(!saving_ && hasChanges()); }

void GoogleSheetsIntegrationSettings::save() {
  // Repeats the button's condition because save() is public and can be called without the button.
  if (saving_ || !hasChanges()) return;
  // A required field of the selector left empty says so under it.
  if (!form_->validate()) return;
  // Must be set before runSave starts. A QCoro task runs at once up to its first suspension, so a
  // save that ended without suspending would clear the flag first, and setting it afterwards would
  // leave Save disabled.
  saving_ = true;
  renderSave();
  runSave(this);
}

// Static, with the widget held through a QPointer, because the widget may be destroyed while the
// request is awaited.
QCoro::Task<void> GoogleSheetsIntegrationSettings::runSave(QPointer<GoogleSheetsIntegrationSettings> self) {
  // A snapshot: the merchant can go on editing while the save runs. The stored record and the
  // header row both come from it, and later edits still differ from the stored record, so they can
  // be saved next.
  const quelva::GoogleSheetsIntegration record = self->googleSheets_;
  const QString storeId = self->store_.id;
  IntegrationSaver& saver = IntegrationSaver::of(*self->services_.stores);
  // Replaces just the Google Sheets entry and leaves the other integrations it is handed as they
  // are.
  IntegrationSaver::IntegrationsChange change = [record](quelva::StoreIntegrations& integrations) {
    integrations.googleSheet = record;
  };
  std::exception_ptr failure;
  try {
    auto request = saver.saveIntegrations(storeId, std::move(change));
    co_await std::move(request);
  } catch (...) {
    // Kept for later instead of being handled here, so that success and failure both pass the
    // check of self and the reset of saving_ below.
    failure = std::current_exception();
  }
  // The request has ended by now. If the settings are gone, the message and the header row are
  // skipped.
  if (!self) co_return;
  // Cleared before the outcome is looked at, so after a refused save the button works again for
  // the same edits.
  self->saving_ = false;
  self->renderSave();
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Google Sheets settings: save failed:" << errorLogText(failure);
    SnackbarContextX::showErrorSnackBar(self, errorText(failure));
    co_return;
  }
  // The stored record reaches the page through the stores holder; the header
  // row follows it only once it is there.
  if (!record.active || !record.id || !record.name) co_return;
  // Both dereferences hold because the line above returns when the id or the name is missing. With
  // the export switched off the header row is not written either.
  auto sync = syncGoogleSheetsHeaders(self.data(), self->services_.actions, record.columns, *record.id, *record.name, storeId);
  co_await std::move(sync);
}

// ---- the linking step ----

GoogleSheetsLinkView::GoogleSheetsLinkView(GoogleSheetsPageServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      progress_(new QProgressBar),
      cancel_(new QPushButton),
      link_(new QPushButton),
      refresh_(new QPushButton) {
  setObjectName(QStringLiteral("googleSheetsLinkView"));
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(scale.margins(16));
  QuelvaCard::Options options;
  options.radius = 16;
  auto* card = new QuelvaCard(nullptr, options);
  card->setObjectName(QStringLiteral("googleSheetsLinkCard"));
  card->setMaximumWidth(scale.px(kSheetsPageWidth));
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  QVBoxLayout* column = card->contentLayout();
  column->setContentsMargins(scale.margins(20));
  column->setSpacing(scale.px(16));
  column->addWidget(new GoogleSheetsSlides);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.size = 25;
  QLabel* title = sheetsPageLabel(titleStyle, true);
  column->addWidget(title);
  QLabel* hint = sheetsPageLabel(theme.textTheme.bodyMedium);
  column->addWidget(hint);
  progress_->setObjectName(QStringLiteral("googleSheetsAuthorizing"));
  // A range of 0 to 0 makes QProgressBar show a busy animation, as there is no progress to measure
  // while the merchant is in the browser.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(scale.px(4));
  column->addWidget(progress_);
  auto* actions = new QHBoxLayout;
  actions->addStretch();
  cancel_->setObjectName(QStringLiteral("googleSheetsLinkCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  link_->setObjectName(QStringLiteral("googleSheetsLink"));
  setThemeRole(link_, ThemeRole::filledButton);
  refresh_->setObjectName(QStringLiteral("googleSheetsRefresh"));
  setThemeRole(refresh_, ThemeRole::textButton);
  actions->addWidget(cancel_);
  actions->addWidget(link_);
  actions->addWidget(refresh_);
  column->addLayout(actions);
  // As wide as the window allows, up to 600, centred.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(card, 100);
  row->addStretch(1);
  outer->addStretch();
  outer->addLayout(row);
  outer->addStretch();

  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (services_.back) services_.back();
  });
  connect(link_, &QPushButton::clicked, this, &GoogleSheetsLinkView::link);
  connect(refresh_, &QPushButton::clicked, this, &GoogleSheetsLinkView::refresh);
  // Refresh is disabled while the stores holder is loading, so this view has to render when the
  // holder's state changes.
  connect(services_.stores, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
  bindTexts(this, [this, title, hint] {
    const auto& texts = sheetsPageTexts().googleSheetsView().settings();
    title->setText(texts.linkGoogleSheets());
    hint->setText(texts.authorizationHint());
    cancel_->setText(sheetsPageTexts().app().general().cancel());
    link_->setText(texts.link());
    refresh_->setText(texts.refresh());
  });
  render();
}

GoogleSheetsLinkView::~GoogleSheetsLinkView() = default;

// Leaves asking_ alone: a request for the address may still be running, and Link stays disabled
// until runLink ends it.
void GoogleSheetsLinkView::reset() {
  authorizing_ = false;
  render();
}

// The step has three looks. At rest Link is enabled; while the address is fetched (asking_) Link
// is shown but disabled; once the browser has opened (authorizing_) the progress bar and Refresh
// take Link's place.
void GoogleSheetsLinkView::render() {
  progress_->setVisible(authorizing_);
  link_->setVisible(!authorizing_);
  link_->setEnabled(!asking_);
  refresh_->setVisible(authorizing_);
  refresh_->setEnabled(services_.stores->state().status != ReravuzaStoresStatus::loading);
}

void GoogleSheetsLinkView::link() {
  // Without the actions service nothing can be asked.
  if (asking_ || authorizing_ || !services_.actions) return;
  const std::optional<quelva::Store>& store = services_.stores->state().store;
  // Set before runLink starts, since that may run to its end at once and clear the flag itself.
  asking_ = true;
  render();
  // The actions service and the launcher are passed on their own because they outlive the page, so
  // the coroutine can use them without going through the view.
  runLink(this, services_.actions, &launcherOrNative(services_.launcher), store ? store->id : QString());
}

// Only posts the event. The result comes back as a new state of the holder, and the page's
// render() then swaps in the settings if the store is linked.
void GoogleSheetsLinkView::refresh() { services_.stores->add(stores_event::RefreshCurrentStore{}); }

QCoro::Task<void> GoogleSheetsLinkView::runLink(QPointer<GoogleSheetsLinkView> self, quelva::Actions* actions,
                                                UrlLauncher* launcher, QString storeId) {
  std::exception_ptr failure;
  QUrl address;
  try {
    auto request = actions->getGoogleSheetsAuthUrl(storeId);
    const QString text = co_await std::move(request);
    // StrictMode yields an invalid QUrl for malformed text, where the default mode would try to
    // repair it.
    address = QUrl(text, QUrl::StrictMode);
    // The consent page's address comes from the platform; only a web page
    // opens, never a file or another program's scheme.
    if (!isWebAddress(address))
      throw LocalizedFailure([](const Translations& tables) {
        return tables.googleSheetsView().settings().authorizationUrlNotWeb();
      });
  } catch (...) {
    // Catches a failed request as well as the failure thrown just above, so both are logged and
    // shown in the same way.
    failure = std::current_exception();
  }
  // Checked before the launcher is used, so the browser does not open for a linking step that has
  // already been left.
  if (!self) co_return;
  self->asking_ = false;
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Google Sheets: consent address:" << errorLogText(failure);
    self->render();
    const QString message = fillTextMarkers(sheetsPageTexts().googleSheetsView().settings().authorizationUrlError(),
                                            {{u"error", errorText(failure)}});
    SnackbarContextX::showSnackBar(self, message);
    co_return;
  }
  // If the launcher reports that nothing was opened, authorizing_ stays false and render() shows
  // Link enabled for another try.
  self->authorizing_ = launcher->open(address);
  self->render();
}

// ---- the page ----

GoogleSheetsIntegrationSettingsPage::GoogleSheetsIntegrationSettingsPage(GoogleSheetsPageServices services,
                                                                         QWidget* parent)
    : QWidget(parent), DraftHolder(this), services_(std::move(services)), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("GoogleSheetsIntegrationSettingsPage"));
  layout_->setContentsMargins(0, 0, 0, 0);
  connect(services_.stores, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
  // Builds the first view right away from the holder's present state instead of waiting for a
  // change.
  render();
}

GoogleSheetsIntegrationSettingsPage::~GoogleSheetsIntegrationSettingsPage() = default;

QString GoogleSheetsIntegrationSettingsPage::unsavedDraft() const {
  // The pointer is null during the linking step, which has nothing to lose.
  return settings_ ? settings_->unsavedDraft() : QString();
}

// Has three outcomes: the settings already shown for this store get the newer record, a linking
// step that still applies is reset, and otherwise the old view is torn down and a new one built.
// The last covers the first call, a store that has just been linked, another store being opened,
// and a grant that is gone.
void GoogleSheetsIntegrationSettingsPage::render() {
  const std::optional<quelva::Store>& store = services_.stores->state().store;
  if (store && linkedToGoogle(*store)) {
    // The settings keep their edits for as long as they show the same store.
    if (settings_ && settings_->storeId() == store->id) {
      settings_->setStore(*store);
      return;
    }
  } else if (link_) {
    // Every new state of the holder starts the step again.
    link_->reset();
    return;
  }
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // This may run from a signal raised inside the old view, so the view is hidden now and
      // deleted once control is back in the event loop.
      widget->deleteLater();
    }
    // takeAt() hands over the layout item, and deleting it does not delete its widget.
    delete item;
  }
  // The old views live on until the event loop deletes them, so the QPointers would still point at
  // them. Clearing both keeps settings() and linkView() to the view now shown.
  settings_ = nullptr;
  link_ = nullptr;
  if (store && linkedToGoogle(*store)) {
    settings_ = new GoogleSheetsIntegrationSettings(services_, *store);
    layout_->addWidget(settings_);
  } else {
    link_ = new GoogleSheetsLinkView(services_);
    layout_->addWidget(link_);
  }
}

void registerGoogleSheetsIntegrationSettingsPage(PageRegistry& pages, ReravuzaStoresBloc& stores,
                                                 UrlLauncher& launcher, quelva::Actions& actions) {
  // The factory is kept and called later, so it captures the addresses of the stores holder,
  // launcher and actions; these must live as long as pages can be opened.
  pages.registerPage(QStringLiteral("GoogleSheetsIntegrationSettingsPage"),
                     [stores = &stores, launcher = &launcher, actions = &actions](const PageRequest& request) -> QWidget* {
                       GoogleSheetsPageServices services;
                       services.stores = stores;
                       services.actions = actions;
                       services.launcher = launcher;
                       // Back is pressed long after the page was made, when the router may be
                       // gone, so it is held through a QPointer.
                       const QPointer<Router> router(request.router);
                       services.back = [router] {
                         // With no page to return to, Back and Cancel do nothing.
                         if (router && router->canPop()) router->pop();
                       };
                       return new GoogleSheetsIntegrationSettingsPage(std::move(services), request.parent);
                     });
}

}  // namespace ravureda

#include "moc_google_sheets_integration_settings_page.cpp"
