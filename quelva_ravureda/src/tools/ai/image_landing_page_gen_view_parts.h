#pragma once
// The helpers the parts of the landing-page image generator's screen share:
// its sizes, texts and labels, the template button's fitting and the ids of
// the history list's rows.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_bloc.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace ravureda::landing_view_parts {

namespace lgev = landing_gen_event;

inline int landingPx(double logical) { return UiScale::instance().px(logical); }

inline const Translations& landingTexts() { return LocaleSettings::instance().currentTranslations(); }

inline std::optional<QString> landingText(const QVariantMap& arguments, const char* key) {
  const QVariant value = arguments.value(QString::fromLatin1(key));
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toString();
}

inline QLabel* landingLabel(const QString& text, double scale, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font = scaledFont(font, scale);
  if (bold) font.setWeight(QFont::Bold);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

inline QString landingCss(const QColor& color) { return color.name(QColor::HexArgb); }

// The composer's template button shows its text while the leading row has
// room for it beside the settings button, else its icon alone, the text then
// in its tooltip. The text it should show is kept in this property.
inline constexpr const char* kLandingTemplateText = "landingTemplateText";

inline void fitLandingTemplateButton(QPushButton* button, const QScrollArea* row, const QWidget* beside) {
  const QString text = button->property(kLandingTemplateText).toString();
  button->setAccessibleName(text);
  button->setText(text);
  button->setMinimumWidth(0);
  button->setMaximumWidth(landingPx(140));
  const bool fits = !row->isVisible() || std::min(button->sizeHint().width(), button->maximumWidth()) <=
                                             row->width() - beside->width() - landingPx(6);
  button->setToolTip(fits ? QString() : text);
  if (fits) return;
  button->setText(QString());
  button->setFixedWidth(landingPx(40));
}

// Fits the template button again whenever the leading row changes width.
class LandingTemplateButtonFit final : public QObject {
 public:
  LandingTemplateButtonFit(QScrollArea* row, QPushButton* button, QWidget* beside)
      : QObject(button), row_(row), button_(button), beside_(beside) {
    row_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == row_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
      fitLandingTemplateButton(button_, row_, beside_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QScrollArea* row_;
  QPushButton* button_;
  QWidget* beside_;
};

inline const QString kImageLandingTaskRowPrefix = QStringLiteral("task:");
inline const QString kImageLandingGenerationRowPrefix = QStringLiteral("gen:");
// The last row while more pages follow.
inline const QString kImageLandingMoreRowId = QStringLiteral("more");

}  // namespace ravureda::landing_view_parts
