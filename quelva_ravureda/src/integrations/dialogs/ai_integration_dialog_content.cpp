#include "quelva_ravureda/src/integrations/dialogs/ai_integration_dialog_content.h"

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// The ids of a new record; its planning model is the text model.
const QString kAiNewTextModel = QStringLiteral("gemini-flash-lite-latest");
const QString kAiNewImageModel = QStringLiteral("gemini-3.1-flash-image-preview");

const auto& aiFormTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().ai(); }

QString aiPickerName(AiModelPicker picker) {
  switch (picker) {
    case AiModelPicker::text:
      return QStringLiteral("text");
    case AiModelPicker::planning:
      return QStringLiteral("planning");
    case AiModelPicker::image:
      return QStringLiteral("image");
  }
  return {};
}

}  // namespace

QList<quelva::AIModel> aiIntegrationModels(const quelva::AppConfig* config, AiModelPicker picker) {
  return activeAiModelsWith(config, picker == AiModelPicker::image ? QStringLiteral("image") : QStringLiteral("text"));
}

AiIntegrationDialogContent::AiIntegrationDialogContent(FormKey& key,
                                                       const std::optional<quelva::AiIntegration>& integration,
                                                       ConfigSource config, UrlLauncher* launcher, QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      launcher_(launcher),
      textMenu_(new MenuController(this)),
      planningMenu_(new MenuController(this)),
      imageMenu_(new MenuController(this)) {
  setObjectName(QStringLiteral("aiIntegrationDialogContent"));
  text_ = integration ? integration->textModel : kAiNewTextModel;
  planning_ = integration ? integration->planningModel : kAiNewTextModel;
  image_ = integration ? integration->imageModel : kAiNewImageModel;
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  key_ = new FormTextField(key, QString(), QStringLiteral("apiKey"));
  key_->setObjectName(QStringLiteral("aiApiKey"));
  key_->makeSecret();
  key_->edit()->setText(integration ? integration->apiKey.value_or(QString()) : QString());
  key_->edit()->addAction(lineIcon(LineIcon::lock, theme.colorScheme.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
  auto* getKey = integrationIconButton(QStringLiteral("↗"), QString(), [this] { openKeyPage(); });
  getKey->setObjectName(QStringLiteral("aiGetApiKey"));
  key_->addTrailing(getKey);
  column->addWidget(key_);
  column->addSpacing(scale.px(8));

  // Our own text and address, so the link may be rich text; it wraps.
  auto* link = new QLabel;
  link->setObjectName(QStringLiteral("aiKeyPageLink"));
  // The same line in every language: at the start of the Arabic page too.
  placeDataTextAtStart(*link);
  link->setTextFormat(Qt::RichText);
  link->setWordWrap(true);
  link->setContentsMargins(scale.px(12), 0, scale.px(12), 0);
  link->setCursor(Qt::PointingHandCursor);
  connect(link, &QLabel::linkActivated, this, [this] { openKeyPage(); });
  column->addWidget(link);
  // The captions follow a change of language; the key keeps what was typed.
  bindTexts(this, [this, getKey, link] {
    const auto& texts = aiFormTexts();
    key_->setLabel(texts.apiKey());
    key_->edit()->setPlaceholderText(texts.apiKeyHint(QString::fromLatin1(kAiStudioHost)));
    getKey->setToolTip(texts.getApiKey());
    getKey->setAccessibleName(texts.getApiKey());
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>")
                      .arg(QString::fromLatin1(kAiStudioKeyPage), cssColor(currentTheme().colorScheme.primary),
                           texts.getApiKeyFrom(QString::fromLatin1(kAiStudioKeyPage)).toHtmlEscaped()));
  });

  auto* pickersHost = new QWidget;
  pickers_ = new QVBoxLayout(pickersHost);
  pickers_->setContentsMargins(0, 0, 0, 0);
  pickers_->setSpacing(scale.px(16));
  column->addSpacing(scale.px(16));
  column->addWidget(pickersHost);
  column->addSpacing(scale.px(16));

  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("aiActive"));
  active_->setChecked(integration && integration->active);
  column->addWidget(integrationSwitchRow(
      active_, [] { return aiFormTexts().enableAiIntegration(); },
      [] { return aiFormTexts().integrateGoogleAiStudio(); }));
  column->addStretch(1);

  // The key is typed only while the integration is on.
  const auto follow = [this] { key_->edit()->setReadOnly(!active_->isChecked()); };
  connect(active_, &ToggleSwitch::toggled, this, follow);
  follow();
  // Switched on without a key, nothing is sent: the snack bar says why.
  key.addValidator([this] {
    const std::optional<QString> refused = refusal();
    if (refused) SnackbarContextX::showSnackBar(this, *refused);
    return !refused;
  });
  // The menus open only while the pickers take input; they look the same
  // either way.
  for (MenuController* menu : {textMenu_, planningMenu_, imageMenu_})
    connect(menu, &MenuController::changed, this, [this, menu] {
      if (menu->isOpen() && !pickersTakeInput()) menu->close();
    });
  // The pickers hold no typing: they are drawn again in the new language,
  // from the ids held.
  bindTexts(this, [this] { refreshModels(); });
}

AiIntegrationDialogContent::~AiIntegrationDialogContent() {
  textMenu_->close();
  planningMenu_->close();
  imageMenu_->close();
}

quelva::AiIntegration AiIntegrationDialogContent::integration() const {
  quelva::AiIntegration record;
  record.active = active_->isChecked();
  const QString typed = key_->text();
  if (!typed.isEmpty()) record.apiKey = typed.trimmed();
  record.textModel = text_;
  record.planningModel = planning_;
  record.imageModel = image_;
  return record;
}

std::optional<QString> AiIntegrationDialogContent::refusal() const {
  if (active_->isChecked() && key_->text().trimmed().isEmpty()) return aiFormTexts().apiKeyRequiredWhenEnabled();
  return std::nullopt;
}

const QString& AiIntegrationDialogContent::modelId(AiModelPicker picker) const {
  switch (picker) {
    case AiModelPicker::text:
      return text_;
    case AiModelPicker::planning:
      return planning_;
    case AiModelPicker::image:
      return image_;
  }
  return text_;
}

bool AiIntegrationDialogContent::pickersTakeInput() const { return active_->isChecked() && !key_->text().isEmpty(); }

void AiIntegrationDialogContent::pickModel(AiModelPicker picker, const QString& id) {
  menuOf(picker)->close();
  if (!pickersTakeInput()) return;
  (picker == AiModelPicker::text ? text_ : picker == AiModelPicker::planning ? planning_ : image_) = id;
  refreshModels();
}

MenuController* AiIntegrationDialogContent::menuOf(AiModelPicker picker) const {
  return picker == AiModelPicker::text ? textMenu_ : picker == AiModelPicker::planning ? planningMenu_ : imageMenu_;
}

void AiIntegrationDialogContent::openKeyPage() {
  UrlLauncher& launcher = launcher_ ? *launcher_ : nativeUrlLauncher();
  launcher.open(QUrl(QString::fromLatin1(kAiStudioKeyPage)));
}

void AiIntegrationDialogContent::refreshModels() {
  for (MenuController* menu : {textMenu_, planningMenu_, imageMenu_}) menu->close();
  while (QLayoutItem* item = pickers_->takeAt(0)) {
    // Gone from the screen at once; deleted once the event that asked has ended.
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  for (AiModelPicker kind : {AiModelPicker::text, AiModelPicker::planning, AiModelPicker::image})
    pickers_->addWidget(picker(kind));
}

QWidget* AiIntegrationDialogContent::picker(AiModelPicker kind) {
  const auto& texts = aiFormTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const QString name = aiPickerName(kind);
  const QList<quelva::AIModel> models = aiIntegrationModels(config_ ? config_() : nullptr, kind);
  const QString& held = modelId(kind);
  if (models.isEmpty()) {
    // Nothing to choose from: the held id, read only, and why.
    auto* field = new QWidget;
    field->setObjectName(QStringLiteral("aiModelFallback:") + name);
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(scale.px(4));
    const QString label = kind == AiModelPicker::text       ? texts.textModel()
                          : kind == AiModelPicker::planning ? texts.planningModel()
                                                            : texts.imageModel();
    const QString line = kind == AiModelPicker::text       ? texts.noTextModels()
                         : kind == AiModelPicker::planning ? texts.noPlanningModels()
                                                           : texts.noImageModels();
    column->addWidget(integrationTextLine(label, theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant));
    auto* shown = new QLineEdit(held);
    shown->setObjectName(QStringLiteral("aiModelId"));
    shown->setReadOnly(true);
    column->addWidget(shown);
    column->addWidget(integrationTextLine(line, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
    return field;
  }
  // The held model, or the list's first when the list lacks it (the held id
  // stays until another is picked).
  auto shownModel = models.first();
  for (const quelva::AIModel& model : models)
    if (model.id == held) {
      shownModel = model;
      break;
    }
  MenuController* menu = menuOf(kind);
  const QString glyph = kind == AiModelPicker::text ? QStringLiteral("T") : kind == AiModelPicker::planning
                                                                              ? QStringLiteral("⚙")
                                                                              : QStringLiteral("▣");
  auto* anchor = new QPushButton;
  anchor->setObjectName(QStringLiteral("aiModelPicker:") + name);
  anchor->setMinimumHeight(scale.px(52));
  anchor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(anchor);
  row->setContentsMargins(scale.margins(12, 6, 12, 6));
  row->setSpacing(scale.px(10));
  auto* mark = new QLabel(glyph);
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(mark);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  auto* title = new DataLabel(shownModel.name);
  title->setObjectName(QStringLiteral("aiModelName"));
  QFont medium = scale.font(theme.textTheme.bodyMedium);
  medium.setWeight(QFont::Medium);
  title->setFont(medium);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  placeDataTextAtStart(*title);
  titles->addWidget(title);
  if (!shownModel.description.isEmpty()) {
    auto* description = new DataLabel(shownModel.description);
    description->setFont(scale.font(theme.textTheme.bodySmall));
    description->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeDataTextAtStart(*description);
    titles->addWidget(description);
  }
  row->addLayout(titles, 1);
  auto* arrow = new QLabel(menu->isOpen() ? QStringLiteral("▴") : QStringLiteral("▾"));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(arrow);
  connect(menu, &MenuController::changed, arrow, [arrow, menu] {
    arrow->setText(menu->isOpen() ? QStringLiteral("▴") : QStringLiteral("▾"));
  });

  auto* entries = new QWidget;
  auto* list = new QVBoxLayout(entries);
  list->setContentsMargins(scale.margins(4));
  list->setSpacing(0);
  for (const quelva::AIModel& model : models) {
    const bool selected = model.id == held;
    auto* entry = new QPushButton;
    entry->setObjectName(QStringLiteral("aiModelEntry:") + model.id);
    entry->setFlat(true);
    entry->setMinimumHeight(scale.px(44));
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(scale.margins(8, 4, 8, 4));
    entryRow->setSpacing(scale.px(8));
    auto* radio = new QLabel(selected ? QStringLiteral("◉") : QStringLiteral("○"));
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    entryRow->addWidget(radio);
    auto* entryTexts = new QVBoxLayout;
    entryTexts->setSpacing(0);
    auto* entryName = new DataLabel(model.name);
    QFont weight = scale.font(theme.textTheme.bodyMedium);
    weight.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    entryName->setFont(weight);
    entryName->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeDataTextAtStart(*entryName);
    entryTexts->addWidget(entryName);
    if (!model.description.isEmpty()) {
      auto* description = new DataLabel(model.description, 2);
      description->setFont(scale.font(theme.textTheme.bodySmall));
      description->setAttribute(Qt::WA_TransparentForMouseEvents);
      placeDataTextAtStart(*description);
      entryTexts->addWidget(description);
    }
    entryRow->addLayout(entryTexts, 1);
    if (model.isNew.value_or(false)) {
      auto* badge = integrationTextLine(texts.newBadge(), theme.textTheme.labelSmall, theme.colorScheme.primary);
      badge->setObjectName(QStringLiteral("aiModelNew"));
      badge->setWordWrap(false);
      badge->setAttribute(Qt::WA_TransparentForMouseEvents);
      entryRow->addWidget(badge);
    }
    const QString id = model.id;
    connect(entry, &QPushButton::clicked, this, [this, kind, id] { pickModel(kind, id); });
    list->addWidget(entry);
  }
  // A press opens or closes the list, as wide as the button; while the
  // pickers take no input it stays shut.
  connect(anchor, &QPushButton::clicked, menu, [this, menu, anchor, entries] {
    if (!menu->isOpen() && !pickersTakeInput()) return;
    if (!menu->isOpen()) entries->setFixedWidth(anchor->width());
    menu->toggle();
  });
  auto* host = new QWidget;
  auto* hostColumn = new QVBoxLayout(host);
  hostColumn->setContentsMargins(0, 0, 0, 0);
  auto* menuWidget = new Menu(anchor, entries, menu);
  hostColumn->addWidget(menuWidget);
  return host;
}

}  // namespace ravureda

#include "moc_ai_integration_dialog_content.cpp"
