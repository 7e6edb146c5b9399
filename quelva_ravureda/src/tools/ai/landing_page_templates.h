#pragma once
// The built-in designs of the landing-page image generator (a data file among
// the program's resources, read at the first use), in the order the
// template panel shows them. Each is five texts: "name" (its key and the
// card's caption), "description", "requirements", "prompt" (the instruction
// the server gives the AI) and "previewImageUrl".

#include "quelva/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

struct LandingPageTemplate {
  QString name;
  QString description;
  QString requirements;
  QString prompt;
  QString previewImageUrl;
  // The five texts as the start request's "templateData", in this order.
  [[nodiscard]] quelva::Json toJson() const;
  bool operator==(const LandingPageTemplate&) const = default;
};

[[nodiscard]] const QList<LandingPageTemplate>& builtInLandingPageTemplates();
// The first built-in design of that name, else none.
[[nodiscard]] std::optional<LandingPageTemplate> landingPageTemplateNamed(const QString& name);

}  // namespace ravureda
