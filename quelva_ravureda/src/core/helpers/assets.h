#pragma once
// Handles of the pictures shipped with the application, by their path under
// the application's asset folder. Every one is compiled into the library's
// resources (a test opens each); the marks of carriers and other companies
// are drawn, never shipped (carrierMark).

#include <QString>

namespace ravureda {

// A vector picture (SVG).
struct SvgGenImage {
  QString path;
  // The picture among the resources, for QIcon, QPixmap or QSvgRenderer.
  [[nodiscard]] QString resourcePath() const { return QStringLiteral(":/") + path; }
  friend bool operator==(const SvgGenImage&, const SvgGenImage&) = default;
};

namespace assets {

// The program's own marks: the two strokes alone, and with the name for a
// light or a dark ground.
inline const SvgGenImage kQuelvaIcon{QStringLiteral("assets/quelva/icon.svg")};
inline const SvgGenImage kQuelvaFullTextOnLight{QStringLiteral("assets/quelva/full_text_on_light.svg")};
inline const SvgGenImage kQuelvaFullTextOnDark{QStringLiteral("assets/quelva/full_text_on_dark.svg")};

// Every picture above, for the check that each is shipped.
inline const SvgGenImage* const kAllSvgImages[] = {&kQuelvaIcon, &kQuelvaFullTextOnLight, &kQuelvaFullTextOnDark};

}  // namespace assets

}  // namespace ravureda
