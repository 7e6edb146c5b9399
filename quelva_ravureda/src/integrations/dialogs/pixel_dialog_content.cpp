#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"

#include "quelva/core/record.h"
#include "quelva/integrations/pixel_settings.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/integrations/pixel_event_labels.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

const auto& pixelFormTexts() { return LocaleSettings::instance().currentTranslations(); }

// The texts that differ between the two platforms' forms.
struct PixelFormWords {
  QString title;
  QString empty;
  QString addPixel;
  QString editPixel;
  QString nameLabel;
  QString nameHint;
  QString idLabel;
  QString idHint;
  QString secretLabel;
  QString secretHint;
  QString orderEvent;
  QString draftEvent;
  QString reportMode;
  QString reportNote;
  QString modeDefault;
  QString modeServer;
  QString modeClient;
  QString modeBoth;
  QString active;
  QString activeNote;
  QString eventGlyph;
};

PixelFormWords pixelFormWords(PixelPlatform platform) {
  const auto& texts = pixelFormTexts().app();
  PixelFormWords words;
  if (platform == PixelPlatform::meta) {
    const auto& meta = texts.integrations().metaPixel();
    const auto& settings = meta.settings();
    words = {settings.metaPixelSettings(), meta.noPixelsConfiguredYet(), meta.addPixel(), meta.editPixel(),
             meta.pixelName(), meta.eGMainWebsite(), meta.pixelId(), meta.pixelIdHint(), texts.general().optional(),
             meta.accessTokenHint(), meta.orderEvent(), meta.draftOrderEvent(), settings.reportMode(),
             settings.whereSendConversionEvents(), settings.defaultAuto(), settings.serverOnlyCapi(),
             settings.clientOnlyStoreFrontend(), settings.bothServerClient(), settings.active(),
             settings.enableDisableIntegrationAcross(), QStringLiteral("ⓕ")};
  } else {
    const auto& tiktok = texts.integrations().tiktokPixel();
    const auto& settings = tiktok.settings();
    words = {settings.tiktokPixelSettings(), tiktok.noPixelsConfiguredYet(), tiktok.addPixel(), tiktok.editPixel(),
             tiktok.tiktokPixel(), tiktok.eGMainWebsite(), tiktok.pixelId(), tiktok.pixelIdHint(), tiktok.accessToken(),
             tiktok.accessTokenHint(), tiktok.orderEventLabel(), tiktok.draftEventLabel(), settings.reportMode(),
             settings.whereSendConversionEvents(), settings.defaultAuto(), settings.serverOnly(),
             settings.clientOnlyStoreFrontend(), settings.bothServerClient(), settings.active(),
             settings.enableDisableIntegrationAcross(), QStringLiteral("♪")};
  }
  return words;
}

}  // namespace

PixelDialogContent::PixelDialogContent(PixelPlatform platform, QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      objectiveMenu_(new MenuController(this)),
      draftMenu_(new MenuController(this)),
      modeMenu_(new MenuController(this)) {
  setObjectName(platform == PixelPlatform::meta ? QStringLiteral("metaPixelDialogContent")
                                                : QStringLiteral("tiktokPixelDialogContent"));
}

PixelDialogContent::PixelDialogContent(const std::optional<quelva::MetaPixelIntegration>& integration, QWidget* parent)
    : PixelDialogContent(PixelPlatform::meta, parent) {
  const quelva::MetaPixelSettingsDraft draft = quelva::metaPixelSettingsDraft(integration);
  for (const quelva::MetaPixel& pixel : draft.pixels) pixels_.append({pixel.name, pixel.id, pixel.key});
  givenMeta_ = integration;
  start(draft);
}

PixelDialogContent::PixelDialogContent(const std::optional<quelva::TiktokPixelIntegration>& integration,
                                       QWidget* parent)
    : PixelDialogContent(PixelPlatform::tiktok, parent) {
  const quelva::TiktokPixelSettingsDraft draft = quelva::tiktokPixelSettingsDraft(integration);
  for (const quelva::TiktokPixel& pixel : draft.pixels) pixels_.append({pixel.name, pixel.id, pixel.accessToken});
  start(draft);
}

template <typename Draft>
void PixelDialogContent::start(const Draft& draft) {
  activeAtStart_ = draft.active;
  objective_ = static_cast<int>(draft.objective);
  draftObjective_ = static_cast<int>(draft.draftObjective);
  mode_ = draft.mode;
  build();
}

PixelDialogContent::~PixelDialogContent() {
  // The menus close before their controllers go.
  objectiveMenu_->close();
  draftMenu_->close();
  modeMenu_->close();
}

quelva::MetaPixelIntegration PixelDialogContent::metaIntegration() const {
  quelva::MetaPixelSettingsDraft draft;
  for (const PixelFormEntry& entry : pixels_) {
    quelva::MetaPixel pixel;
    pixel.name = entry.name;
    pixel.id = entry.id;
    pixel.key = entry.secret;
    draft.pixels.append(pixel);
  }
  draft.active = active_->isChecked();
  draft.objective = static_cast<quelva::MetaPixelEvent>(objective_);
  draft.draftObjective = static_cast<quelva::MetaPixelEvent>(draftObjective_);
  draft.mode = mode_;
  draft.oauth2 = oauth2_;
  return quelva::metaPixelIntegrationFromDraft(draft, givenMeta_);
}

quelva::TiktokPixelIntegration PixelDialogContent::tiktokIntegration() const {
  quelva::TiktokPixelSettingsDraft draft;
  for (const PixelFormEntry& entry : pixels_) {
    quelva::TiktokPixel pixel;
    pixel.name = entry.name;
    pixel.id = entry.id;
    pixel.accessToken = entry.secret;
    draft.pixels.append(pixel);
  }
  draft.active = active_->isChecked();
  draft.objective = static_cast<quelva::TiktokPixelEvent>(objective_);
  draft.draftObjective = static_cast<quelva::TiktokPixelEvent>(draftObjective_);
  draft.mode = mode_;
  return quelva::tiktokPixelIntegrationFromDraft(draft);
}

void PixelDialogContent::setConnectionCard(QWidget* card) {
  if (!connectionSlot_ || !card) {
    delete card;
    return;
  }
  delete connectionCard_;
  connectionCard_ = card;
  connectionSlot_->addWidget(card);
  connectionHost_->show();
}

QStringList PixelDialogContent::eventLabels() const {
  return platform_ == PixelPlatform::meta ? pixelEventLabels<quelva::MetaPixelEvent>()
                                          : pixelEventLabels<quelva::TiktokPixelEvent>();
}

QString PixelDialogContent::pixelTitle(int index) const {
  const PixelFormEntry& entry = pixels_.at(index);
  if (!entry.name.isEmpty()) return entry.name;
  const QString place = QString::number(index + 1);
  return platform_ == PixelPlatform::meta ? pixelFormTexts().app().integrations().metaPixel().pixel(place)
                                          : pixelFormTexts().app().integrations().tiktokPixel().pixel(place);
}

void PixelDialogContent::build() {
  const PixelFormWords words = pixelFormWords(platform_);
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));

  if (platform_ == PixelPlatform::meta) {
    connectionHost_ = new QWidget;
    connectionHost_->setObjectName(QStringLiteral("metaPixelConnectionSlot"));
    connectionSlot_ = new QVBoxLayout(connectionHost_);
    connectionSlot_->setContentsMargins(0, 0, 0, 0);
    connectionHost_->hide();
    column->addWidget(connectionHost_);
  }

  empty_ = integrationTextLine(words.empty, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant);
  empty_->setObjectName(QStringLiteral("pixelListEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setContentsMargins(0, scale.px(16), 0, scale.px(16));
  column->addWidget(empty_);

  auto* add = new QPushButton(lineIcon(LineIcon::add, theme.colorScheme.primary, scale.px(20)), words.addPixel);
  add->setObjectName(QStringLiteral("pixelListAdd"));
  add->setFlat(true);
  add->setCursor(Qt::PointingHandCursor);
  add->setMinimumHeight(scale.px(44));
  add->setStyleSheet(QStringLiteral("QPushButton { text-align: %1; padding: 0 %2px; }")
                         .arg(layoutDirection() == Qt::RightToLeft ? QStringLiteral("right") : QStringLiteral("left"))
                         .arg(scale.px(12)));
  connect(add, &QPushButton::clicked, this, [this] { showPixelDialog(); });
  column->addWidget(add);

  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("pixelList"));
  list_ = new QVBoxLayout(list);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(scale.px(8));
  for (int i = 0; i < pixels_.size(); ++i) {
    cards_.append(pixelCard(i));
    list_->addWidget(cards_.last());
  }
  column->addWidget(list);
  refreshEmptyText();

  auto* settings = new QuelvaCard(nullptr);
  settings->setObjectName(QStringLiteral("pixelSettingsCard"));
  settings->contentLayout()->setContentsMargins(scale.px(8), scale.px(8), scale.px(8), 0);
  auto* menusHost = new QWidget;
  menus_ = new QVBoxLayout(menusHost);
  menus_->setContentsMargins(0, 0, 0, 0);
  menus_->setSpacing(scale.px(8));
  settings->contentLayout()->addWidget(menusHost);
  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("pixelActive"));
  active_->setChecked(activeAtStart_);
  settings->contentLayout()->addWidget(integrationSwitchRow(active_, words.active, words.activeNote));
  column->addWidget(settings);
  column->addStretch(1);
  buildMenus();
}

QWidget* PixelDialogContent::pixelCard(int index) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const PixelFormEntry& entry = pixels_.at(index);
  const auto& general = pixelFormTexts().app().general();
  QuelvaCard::Options options;
  auto card = std::make_shared<QPointer<QWidget>>();
  options.onTap = [this, card] {
    if (*card) showPixelDialog(int(cards_.indexOf(card->data())));
  };
  auto* frame = new QuelvaCard(nullptr, options);
  *card = frame;
  frame->setObjectName(QStringLiteral("pixel_list_tile_%1_%2").arg(entry.id).arg(index));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(scale.margins(12, 8, 8, 8));
  row->setSpacing(scale.px(8));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  auto* title = new DataLabel(pixelTitle(index));
  title->setObjectName(QStringLiteral("pixelTitle"));
  title->setFont(scale.font(theme.textTheme.titleSmall));
  auto* subtitle = new DataLabel(entry.id);
  subtitle->setObjectName(QStringLiteral("pixelSubtitle"));
  subtitle->setFont(scale.font(theme.textTheme.bodySmall));
  subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  texts->addWidget(title);
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);
  auto* edit = integrationIconButton(QStringLiteral("✎"), general.edit(), [this, card] {
    if (*card) showPixelDialog(int(cards_.indexOf(card->data())));
  });
  edit->setObjectName(QStringLiteral("pixelEdit"));
  auto* remove = integrationIconButton(QStringLiteral("🗑"), general.delete_(), [this, card] {
    if (*card) showDeleteConfirmation(int(cards_.indexOf(card->data())));
  });
  remove->setObjectName(QStringLiteral("pixelDelete"));
  remove->setStyleSheet(remove->styleSheet() +
                        QStringLiteral("QPushButton { color: %1; }").arg(cssColor(theme.colorScheme.error)));
  row->addWidget(edit);
  row->addWidget(remove);
  frame->contentLayout()->addLayout(row);
  return frame;
}

void PixelDialogContent::refreshEmptyText() { empty_->setVisible(pixels_.isEmpty()); }

void PixelDialogContent::renumberFrom(int index) {
  for (int i = index; i < cards_.size(); ++i) {
    cards_[i]->setObjectName(QStringLiteral("pixel_list_tile_%1_%2").arg(pixels_[i].id).arg(i));
    if (auto* title = cards_[i]->findChild<DataLabel*>(QStringLiteral("pixelTitle"))) title->setDataText(pixelTitle(i));
  }
}

void PixelDialogContent::savePixel(PixelFormEntry pixel, std::optional<int> index) {
  if (index && *index >= 0 && *index < pixels_.size()) {
    const int at = *index;
    pixels_[at] = std::move(pixel);
    QWidget* fresh = pixelCard(at);
    list_->replaceWidget(cards_[at], fresh);
    cards_[at]->hide();
    cards_[at]->deleteLater();
    cards_[at] = fresh;
  } else {
    pixels_.append(std::move(pixel));
    cards_.append(pixelCard(int(pixels_.size() - 1)));
    list_->addWidget(cards_.last());
  }
  refreshEmptyText();
}

void PixelDialogContent::removePixel(int index) {
  if (index < 0 || index >= pixels_.size()) return;
  pixels_.removeAt(index);
  QWidget* gone = cards_.takeAt(index);
  list_->removeWidget(gone);
  gone->hide();
  gone->deleteLater();
  renumberFrom(index);
  refreshEmptyText();
}

FormDialog* PixelDialogContent::showPixelDialog(std::optional<int> index) {
  if (index && (*index < 0 || *index >= pixels_.size())) index.reset();
  const PixelFormWords words = pixelFormWords(platform_);
  const auto& general = pixelFormTexts().app().general();
  const PixelFormEntry working = index ? pixels_.at(*index) : PixelFormEntry{};
  struct Fields {
    QPointer<FormTextField> name, id, secret;
  };
  auto fields = std::make_shared<Fields>();
  FormDialog::Options options;
  options.form.title = index ? words.editPixel : words.addPixel;
  options.form.submitLabel = index ? general.update() : general.add();
  options.form.builder = [fields, words, working](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(16));
    const auto required = [](const QString& text) { return runFieldChecks({requiredCheck()}, text); };
    fields->name = new FormTextField(key, words.nameLabel, QStringLiteral("name"), required);
    fields->name->setObjectName(QStringLiteral("pixelName"));
    fields->name->edit()->setPlaceholderText(words.nameHint);
    fields->name->edit()->setText(working.name);
    fields->id = new FormTextField(key, words.idLabel, QStringLiteral("id"), required);
    fields->id->setObjectName(QStringLiteral("pixelId"));
    fields->id->edit()->setPlaceholderText(words.idHint);
    fields->id->edit()->setText(working.id);
    fields->secret = new FormTextField(key, words.secretLabel, QStringLiteral("secret"));
    fields->secret->setObjectName(QStringLiteral("pixelSecret"));
    fields->secret->edit()->setPlaceholderText(words.secretHint);
    fields->secret->edit()->setText(working.secret.value_or(QString()));
    for (FormTextField* field : {fields->name.data(), fields->id.data(), fields->secret.data()}) column->addWidget(field);
    return body;
  };
  const QPointer<PixelDialogContent> self(this);
  // The values as typed: an empty secret field gives an empty secret.
  options.form.onSubmit = [self, fields, index]() -> QCoro::Task<QVariant> {
    if (self && fields->name && fields->id && fields->secret)
      self->savePixel({fields->name->text(), fields->id->text(), fields->secret->text()}, index);
    co_return QVariant(true);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("pixelDialog"));
  dialog->show();
  return dialog;
}

namespace {

QCoro::Task<void> askPixelRemoval(QPointer<PixelDialogContent> self, int index, SnackbarContextX::ConfirmTexts texts) {
  auto asked = SnackbarContextX::confirm(self, std::move(texts));
  const bool yes = co_await std::move(asked);
  if (yes && self) self->removePixel(index);
}

}  // namespace

void PixelDialogContent::showDeleteConfirmation(int index) {
  if (index < 0 || index >= pixels_.size()) return;
  const auto& general = pixelFormTexts().app().general();
  const PixelFormEntry& entry = pixels_.at(index);
  // TikTok names an unnamed pixel by its id.
  const QString name =
      platform_ == PixelPlatform::tiktok && entry.name.isEmpty() ? entry.id : entry.name;
  SnackbarContextX::ConfirmTexts texts;
  texts.title = general.delete_();
  texts.text = platform_ == PixelPlatform::meta
                   ? pixelFormTexts().app().integrations().metaPixel().sureWantDeletePixel(isolatedText(name))
                   : pixelFormTexts().app().integrations().tiktokPixel().sureWantDeletePixel(isolatedText(name));
  texts.cancel = general.cancel();
  texts.confirm = general.delete_();
  askPixelRemoval(this, index, std::move(texts));
}

void PixelDialogContent::setObjective(int event, bool draft) {
  const int count = int(eventLabels().size());
  if (event < 0 || event >= count) return;
  (draft ? draftObjective_ : objective_) = event;
  (draft ? draftMenu_ : objectiveMenu_)->close();
  renderMenus();
}

void PixelDialogContent::setMode(std::optional<quelva::PixelReportMode> mode) {
  mode_ = mode;
  modeMenu_->close();
  renderMenus();
}

QString PixelDialogContent::modeText(const std::optional<quelva::PixelReportMode>& mode) const {
  const PixelFormWords words = pixelFormWords(platform_);
  if (!mode) return words.modeDefault;
  switch (*mode) {
    case quelva::PixelReportMode::server:
      return words.modeServer;
    case quelva::PixelReportMode::client:
      return words.modeClient;
    case quelva::PixelReportMode::both:
      return words.modeBoth;
  }
  return words.modeDefault;
}

namespace {

// A read-only field that opens its menu: the label over a button with the
// field's icon, the chosen entry's text and a drop-down arrow.
struct PixelMenuField {
  QWidget* field;
  QVBoxLayout* entries;
  QPushButton* anchor;
};

PixelMenuField pixelMenuField(const QString& label, const QString& glyph, const QString& shown,
                              const QString& objectName, MenuController* controller) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* field = new QWidget;
  auto* column = new QVBoxLayout(field);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(4));
  column->addWidget(integrationTextLine(label, theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant));
  auto* anchor = new QPushButton(QStringLiteral("%1  %2  ▾").arg(glyph, shown));
  anchor->setObjectName(objectName);
  anchor->setMinimumHeight(scale.px(40));
  anchor->setMinimumWidth(0);
  anchor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  anchor->setToolTip(shown);
  auto* content = new QWidget;
  auto* entries = new QVBoxLayout(content);
  entries->setContentsMargins(scale.margins(4));
  entries->setSpacing(0);
  column->addWidget(new Menu(anchor, content, controller));
  return {field, entries, anchor};
}

QPushButton* pixelMenuEntry(QVBoxLayout* entries, const QString& text, const QString& objectName) {
  auto* entry = new QPushButton(text);
  entry->setFlat(true);
  entry->setObjectName(objectName);
  entries->addWidget(entry);
  return entry;
}

}  // namespace

QWidget* PixelDialogContent::eventMenu(bool draft) {
  const PixelFormWords words = pixelFormWords(platform_);
  const QStringList labels = eventLabels();
  const int value = draft ? draftObjective_ : objective_;
  const QString prefix = draft ? QStringLiteral("pixelDraftEvent") : QStringLiteral("pixelOrderEvent");
  PixelMenuField menu = pixelMenuField(draft ? words.draftEvent : words.orderEvent, words.eventGlyph,
                                       labels.value(value), prefix, draft ? draftMenu_ : objectiveMenu_);
  (draft ? draftAnchor_ : objectiveAnchor_) = menu.anchor;
  for (int i = 0; i < labels.size(); ++i)
    connect(pixelMenuEntry(menu.entries, labels[i], prefix + QStringLiteral(":") + QString::number(i)),
            &QPushButton::clicked, this, [this, i, draft] { setObjective(i, draft); });
  return menu.field;
}

QWidget* PixelDialogContent::modeMenu() {
  const PixelFormWords words = pixelFormWords(platform_);
  const Theme& theme = currentTheme();
  PixelMenuField menu =
      pixelMenuField(words.reportMode, QStringLiteral("➤"), modeText(mode_), QStringLiteral("pixelReportMode"), modeMenu_);
  modeAnchor_ = menu.anchor;
  using Mode = quelva::PixelReportMode;
  const std::optional<Mode> modes[] = {std::nullopt, Mode::server, Mode::client, Mode::both};
  for (const std::optional<Mode>& mode : modes)
    connect(pixelMenuEntry(menu.entries, modeText(mode),
                           QStringLiteral("pixelReportMode:") + (mode ? quelva::enumText(*mode) : QStringLiteral("default"))),
            &QPushButton::clicked, this, [this, mode] { setMode(mode); });
  auto* note = integrationTextLine(words.reportNote, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
  note->setObjectName(QStringLiteral("pixelReportModeNote"));
  static_cast<QVBoxLayout*>(menu.field->layout())->addWidget(note);
  return menu.field;
}

void PixelDialogContent::buildMenus() {
  const UiScale& scale = UiScale::instance();
  auto* events = new QWidget;
  auto* row = new QHBoxLayout(events);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(8));
  row->addWidget(eventMenu(false), 1);
  row->addWidget(eventMenu(true), 1);
  menus_->addWidget(events);
  menus_->addWidget(modeMenu());
}

// The menus' fields show the values chosen.
void PixelDialogContent::renderMenus() {
  const PixelFormWords words = pixelFormWords(platform_);
  const QStringList labels = eventLabels();
  const auto show = [](QPushButton* anchor, const QString& glyph, const QString& text) {
    anchor->setText(QStringLiteral("%1  %2  ▾").arg(glyph, text));
    anchor->setToolTip(text);
  };
  show(objectiveAnchor_, words.eventGlyph, labels.value(objective_));
  show(draftAnchor_, words.eventGlyph, labels.value(draftObjective_));
  show(modeAnchor_, QStringLiteral("➤"), modeText(mode_));
}

}  // namespace ravureda

#include "moc_pixel_dialog_content.cpp"
