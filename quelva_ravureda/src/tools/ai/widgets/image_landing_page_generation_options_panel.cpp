/*
 * Builds a scrolling column with a header and one card of three titled blocks, and keeps the
 * current choices in options_. A pick by the merchant runs a lambda that writes it into options_
 * and then calls the matching callback, if one is set. Values from outside take the other way:
 * setOptions replaces options_ and showValues pushes them into the fields without calling back.
 * The two model fields exist only when both model lists have entries, so code that touches them
 * has to allow for null.
 */
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_generation_output_settings.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_aspect_ratio_dropdown.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravureda {

namespace {

int optionsPx(double logical) { return UiScale::instance().px(logical); }

// Word wrap lets a long translation grow downward instead of widening the panel. Without `bold`
// the weight of the text style stands.
QLabel* optionsText(const QString& text, const TextStyle& style, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = UiScale::instance().font(style);
  if (bold) font.setWeight(QFont::Bold);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

// A model picker: one item per model (its name, else its id), the chosen
// one selected, else the first.
QComboBox* optionsModelField(const QString& objectName, const QList<quelva::AIModel>& models,
                             const std::optional<QString>& chosen, QWidget* parent) {
  auto* field = new QComboBox(parent);
  field->setObjectName(objectName);
  // The id travels as the item's data. The handlers and showValues go by that data, so two models
  // may show the same name and still be told apart.
  for (const quelva::AIModel& model : models) field->addItem(model.name.isEmpty() ? model.id : model.name, model.id);
  // findData gives -1 for an id that isn't in the list, the same as for no choice. With the ids a,
  // b, c a choice of c selects 2, while a choice of x gives -1 and selects 0. The fallback changes
  // only what is shown: options_ keeps the unknown or missing id until the merchant picks.
  const int index = chosen ? field->findData(*chosen) : -1;
  field->setCurrentIndex(index >= 0 ? index : 0);
  return field;
}

QFrame* optionsDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  // A plain line frame is drawn in the foreground colour, so the sheet sets `color` and not a
  // background.
  line->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.outlineVariant.name(QColor::HexArgb)));
  return line;
}

}  // namespace

LandingPageGenerationOptionsSection::LandingPageGenerationOptionsSection(const QString& title,
                                                                         const QString& description, QWidget* child,
                                                                         QWidget* parent)
    : QWidget(parent) {
  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(optionsPx(16), optionsPx(16), optionsPx(16), optionsPx(16));
  // No spacing of its own, so that the two gaps added below are the exact distances between the
  // parts.
  column->setSpacing(0);
  column->addWidget(optionsText(title, theme.textTheme.titleSmall, true, this));
  column->addSpacing(optionsPx(6));
  QLabel* about = optionsText(description, theme.textTheme.bodySmall, false, this);
  about->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.onSurfaceVariant.name(QColor::HexArgb)));
  column->addWidget(about);
  column->addSpacing(optionsPx(14));
  // Adding the child to the layout makes this section its parent, which gives an owner to the
  // widgets the panel creates without one. A null child leaves a block of texts only.
  if (child) column->addWidget(child);
}

// The arguments are moved into the members first, so the body has to read options_, imageModels_
// and textModels_ and not the emptied parameters.
ImageLandingPageGenerationOptionsPanel::ImageLandingPageGenerationOptionsPanel(
    ImageLandingPageGenerationOptions options, QList<quelva::AIModel> imageModels, QList<quelva::AIModel> textModels,
    ImageLandingPageGenerationOptionsCallbacks callbacks, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      imageModels_(std::move(imageModels)),
      textModels_(std::move(textModels)),
      callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("landingPageGenerationOptions"));
  const Theme& theme = currentTheme();
  const auto& t = LocaleSettings::instance().currentTranslations();
  const auto& o = t.imageLandingPageGen().options();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // Lets the content follow the width of the viewport, so that the wrapped texts reflow. Without
  // it the content would keep its own size.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Needs no parent here: setWidget takes ownership at the end. Qt wants the content's layout in
  // place before that call, so it comes last.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(optionsPx(4), optionsPx(4), optionsPx(4), optionsPx(16));
  column->setSpacing(optionsPx(16));

  // Header: the tuning tile, the title and what the settings do.
  auto* header = new QHBoxLayout;
  header->setSpacing(optionsPx(12));
  auto* tile = new QLabel(content);
  tile->setFixedSize(optionsPx(44), optionsPx(44));
  tile->setAlignment(Qt::AlignCenter);
  tile->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                          .arg(theme.colorScheme.primaryContainer.name(QColor::HexArgb))
                          .arg(optionsPx(12)));
  tile->setPixmap(lineIcon(LineIcon::tune, theme.colorScheme.onPrimaryContainer, optionsPx(22)).pixmap(optionsPx(22), optionsPx(22)));
  header->addWidget(tile, 0, Qt::AlignTop);
  auto* headings = new QVBoxLayout;
  headings->setSpacing(optionsPx(4));
  headings->addWidget(optionsText(o.title(), theme.textTheme.headlineSmall, true, content));
  QLabel* subtitle = optionsText(o.description(), theme.textTheme.bodyMedium, false, content);
  subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.onSurfaceVariant.name(QColor::HexArgb)));
  headings->addWidget(subtitle);
  header->addLayout(headings, 1);
  column->addLayout(header);

  // The card of the three blocks.
  auto* card = new QFrame(content);
  card->setObjectName(QStringLiteral("landingPageGenerationOptionsCard"));
  // The id selector keeps the border on the card itself. A rule without it would reach the widgets
  // inside as well.
  card->setStyleSheet(QStringLiteral("#landingPageGenerationOptionsCard { border: 1px solid %1; border-radius: %2px; }")
                          .arg(theme.colorScheme.outlineVariant.name(QColor::HexArgb))
                          .arg(optionsPx(16)));
  auto* blocks = new QVBoxLayout(card);
  blocks->setContentsMargins(0, 0, 0, 0);
  blocks->setSpacing(0);

  aspectRatio_ = new ImageLandingPageAspectRatioDropdown(
      options_.aspectRatio,
      [this](ImageAspectRatio ratio) {
        // Stored before it is reported: a callback may read options(), or call setOptions, and an
        // assignment after the call would undo the latter.
        options_.aspectRatio = ratio;
        if (callbacks_.onAspectRatioChanged) callbacks_.onAspectRatioChanged(ratio);
      },
      t.imageLandingPageGen().aspectRatio().title());
  blocks->addWidget(new LandingPageGenerationOptionsSection(o.layout(), o.layoutDescription(), aspectRatio_, card));
  blocks->addWidget(optionsDivider(card));

  auto* pickers = new QWidget;
  auto* pickerColumn = new QVBoxLayout(pickers);
  pickerColumn->setContentsMargins(0, 0, 0, 0);
  pickerColumn->setSpacing(optionsPx(4));
  // Both lists are needed. With two image models and no text model the fields stay null and the
  // text in the other branch is shown.
  if (!imageModels_.isEmpty() && !textModels_.isEmpty()) {
    imageModel_ = optionsModelField(QStringLiteral("landingPageImageModel"), imageModels_, options_.imageModelId, pickers);
    pickerColumn->addWidget(imageLandingPageGenerationFieldDecoration(imageModel_, o.imageModel(), pickers));
    pickerColumn->addWidget(imageModel_);
    pickerColumn->addSpacing(optionsPx(12));
    textModel_ = optionsModelField(QStringLiteral("landingPageTextModel"), textModels_, options_.textModelId, pickers);
    pickerColumn->addWidget(imageLandingPageGenerationFieldDecoration(textModel_, o.contentModel(), pickers));
    pickerColumn->addWidget(textModel_);
    // `activated` comes from a choice by the user and not from setCurrentIndex, so showing values
    // doesn't run this handler. It also comes when the current item is picked again, so a callback
    // can get an unchanged id.
    connect(imageModel_, &QComboBox::activated, this, [this](int index) {
      const QString id = imageModel_->itemData(index).toString();
      options_.imageModelId = id;
      if (callbacks_.onImageModelChanged) callbacks_.onImageModelChanged(id);
    });
    connect(textModel_, &QComboBox::activated, this, [this](int index) {
      const QString id = textModel_->itemData(index).toString();
      options_.textModelId = id;
      if (callbacks_.onTextModelChanged) callbacks_.onTextModelChanged(id);
    });
  } else {
    noModels_ = optionsText(o.noModels(), theme.textTheme.bodyMedium, false, pickers);
    noModels_->setObjectName(QStringLiteral("landingPageNoModels"));
    noModels_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.error.name(QColor::HexArgb)));
    pickerColumn->addWidget(noModels_);
  }
  blocks->addWidget(new LandingPageGenerationOptionsSection(o.aiPipeline(), o.aiPipelineDescription(), pickers, card));
  blocks->addWidget(optionsDivider(card));

  const auto& c = t.imagePromptWizard().customizeStep();
  ImageGenerationOutputSettings settings;
  // The form works with strings, so the enums are converted here on the way in and by the two
  // handlers on the way back.
  settings.imageSize = imageOutputSizeValue(options_.outputSize);
  settings.resolution = imageResolutionValue(options_.resolution);
  settings.onImageSizeChanged = [this](const QString& value) {
    // A string that names no known size becomes k2, the default of the options struct. The
    // callback then reports k2, since it is given the stored value and not the string.
    options_.outputSize = imageOutputSizeFromValue(value).value_or(ImageOutputSize::k2);
    if (callbacks_.onOutputSizeChanged) callbacks_.onOutputSizeChanged(options_.outputSize);
  };
  settings.onResolutionChanged = [this](const QString& value) {
    options_.resolution = imageResolutionFromValue(value).value_or(ImageResolution::high);
    if (callbacks_.onResolutionChanged) callbacks_.onResolutionChanged(options_.resolution);
  };
  settings.imageSizeLabel = c.imageSize();
  settings.resolutionLabel = c.referenceResolution();
  // The labels are copied into the lambda, which is kept by the form and outlives the references
  // of this constructor. Any string other than the first two gets the 4K label.
  settings.imageSizeItemLabel = [size1k = c.size1k(), size2k = c.size2k(), size4k = c.size4k()](const QString& v) {
    return v == QLatin1String("1K") ? size1k : v == QLatin1String("2K") ? size2k : size4k;
  };
  // As with the sizes, the last label also serves any string that isn't matched before it.
  settings.resolutionItemLabel = [low = c.resolutionLow(), medium = c.resolutionMedium(),
                                  high = c.resolutionHigh()](const QString& v) {
    return v == QLatin1String("MEDIA_RESOLUTION_LOW") ? low : v == QLatin1String("MEDIA_RESOLUTION_MEDIUM") ? medium : high;
  };
  settings.spacing = 12;
  settings.borderRadius = 14;
  output_ = new ImageGenerationOutputSettingsForm(std::move(settings));
  blocks->addWidget(new LandingPageGenerationOptionsSection(o.exportAndReferences(), o.exportDescription(), output_, card));

  column->addWidget(card);
  // Takes up the spare height, so that the card stays at the top at its natural height.
  column->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll);
}

// An id that isn't in the list is stored as given while the field shows its first item, so
// options() and the field can differ until the next pick.
void ImageLandingPageGenerationOptionsPanel::setOptions(const ImageLandingPageGenerationOptions& options) {
  options_ = options;
  showValues(options_);
}

void ImageLandingPageGenerationOptionsPanel::showValues(const ImageLandingPageGenerationOptions& options) {
  aspectRatio_->setValue(options.aspectRatio);
  const auto pick = [](QComboBox* field, const std::optional<QString>& id) {
    // The model fields are null when the panel shows the no-models text.
    if (!field) return;
    // Keeps index changes from listeners that have connected to the field through
    // imageModelField() or textModelField(). The handlers of this panel listen to `activated`,
    // which a change from code doesn't send.
    const QSignalBlocker quiet(field);
    const int index = id ? field->findData(*id) : -1;
    field->setCurrentIndex(index >= 0 ? index : 0);
  };
  pick(imageModel_, options.imageModelId);
  pick(textModel_, options.textModelId);
  output_->setValues(imageOutputSizeValue(options.outputSize), imageResolutionValue(options.resolution));
}

}  // namespace ravureda

#include "moc_image_landing_page_generation_options_panel.cpp"
