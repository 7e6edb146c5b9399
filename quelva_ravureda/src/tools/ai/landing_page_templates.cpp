#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"

namespace ravureda {

quelva::Json LandingPageTemplate::toJson() const {
  quelva::Json json = quelva::Json::object();
  json.set(QStringLiteral("name"), name);
  json.set(QStringLiteral("description"), description);
  json.set(QStringLiteral("requirements"), requirements);
  json.set(QStringLiteral("prompt"), prompt);
  json.set(QStringLiteral("previewImageUrl"), previewImageUrl);
  return json;
}

const QList<LandingPageTemplate>& builtInLandingPageTemplates() {
  // The rest of the catalogue (names, texts and preview pictures) comes
  // with the product team's designs; these are the two every build has.
  static const QList<LandingPageTemplate> templates = {
      {QStringLiteral("تلقائي"),
       QStringLiteral("AI picks a random design style from a long list (Neobrutalist, Swiss, Editorial, "
                      "Glassmorphism, Retro-futuristic, Bauhaus, Japandi, etc.) and creates a one-page landing page "
                      "concept. Emphasis on feeling, atmosphere, and a single cohesive scrolling experience."),
       QStringLiteral("Optional: Product/Service hint. The AI will conceive or adapt the business concept to fit the "
                      "chosen style."),
       QStringLiteral(
           "You are a landing-page creative director. Write a design brief for ONE single ultra-tall vertical "
           "image (aspect ratio 1:8) that shows a complete one-page landing page. Choose the design style truly at "
           "random from this list, or another professional style of your choice: Neobrutalist, Swiss, Editorial, "
           "Glassmorphism, Retro-futuristic, Bauhaus, Japandi, Art Deco, Memphis, Minimal luxury. Conceive or adapt "
           "the business concept to fit the chosen style, and describe the sections from top to bottom (hero, "
           "benefits, proof, offer, call to action) as one cohesive scrolling experience, with palette, type and "
           "atmosphere."),
       QString()},
      {QStringLiteral("E-commerce Style"),
       QStringLiteral("Analyzes the uploaded product image and generates persuasive Arabic sales copy plus a "
                      "ready-to-copy design prompt for the Nano Banana image generator. One output: a single code "
                      "block with the full infographic prompt (9:32 aspect, hero → problem → solution → before/after "
                      "→ features → comparison → lifestyle → reviews → CTA)."),
       QStringLiteral("Product image only. AI identifies product, features, audience, and color palette, then fills "
                      "the template with Arabic copy and English visual descriptions."),
       QStringLiteral(
           "Analyse the uploaded product image: identify the product, its key features, its audience and its "
           "colour palette. Acting as an Arabic direct-response copywriter and prompt engineer, write a design "
           "prompt for one tall infographic of aspect ratio 9:32 with these sections in order: hero, problem, "
           "solution, before/after, features, comparison, lifestyle, reviews, call to action. Use Arabic for every "
           "text shown on the image and English for the visual descriptions. Output only the ready-to-copy prompt "
           "in a single code block, with every bracketed placeholder filled."),
       QString()},
  };
  return templates;
}

std::optional<LandingPageTemplate> landingPageTemplateNamed(const QString& name) {
  for (const LandingPageTemplate& t : builtInLandingPageTemplates())
    if (t.name == name) return t;
  return std::nullopt;
}

}  // namespace ravureda
