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

namespace {

// One themed art-direction brief (the third to fifteenth designs): who the
// AI is, the look, and the zones of the page from top to bottom.
struct LandingThemeBrief {
  const char* role;
  const char* aesthetic;
  const char* palette;
  const char* flow;
  QList<const char*> zones;
  const char* trustLines;
};

// The inputs of a brief: each field of the design's requirements as a
// bracketed placeholder the merchant's text fills.
QString landingBriefInputs(const QString& requirements) {
  QString out;
  for (const QString& field : requirements.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString name = field.trimmed();
    out += QStringLiteral("- ") + name + QStringLiteral(": [") + name.toUpper() + QStringLiteral("]\n");
  }
  return out;
}

QString landingThemePrompt(const LandingThemeBrief& brief, const QString& requirements) {
  QString zones;
  for (qsizetype i = 0; i < brief.zones.size(); ++i)
    zones += QString::number(i + 1) + QStringLiteral(". ") + QString::fromUtf8(brief.zones.at(i)) + QLatin1Char('\n');
  return QStringLiteral("## Role\n") + QString::fromUtf8(brief.role) +
         QStringLiteral(
             "\n\n## Task\nCreate ONE single ultra-tall vertical image, aspect ratio 1:8, that shows a complete "
             "one-page product landing page from the first pixel to the last. It must read as one continuous "
             "scrolling experience, never as separate slides or a collage of screenshots. Every headline, label, "
             "price and button text on the image is written in correct, natural Arabic, right to left, in a clean "
             "Arabic typeface; keep the text short, large and legible on a phone.\n\n## User inputs\n") +
         landingBriefInputs(requirements) +
         QStringLiteral(
             "Use the uploaded product photo as the single source of truth for the product's shape, colour, "
             "material and proportions; never invent another product.\n\n## Visual engine\n- Aesthetic: ") +
         QString::fromUtf8(brief.aesthetic) + QStringLiteral("\n- Palette and lighting: ") +
         QString::fromUtf8(brief.palette) + QStringLiteral("\n- Flow: ") + QString::fromUtf8(brief.flow) +
         QStringLiteral(
             "\n- Sections melt into each other through the scene itself (light, texture, objects that cross the "
             "border), with no hard horizontal lines between them.\n\n## The journey (top to bottom)\n") +
         zones + QStringLiteral("Trust footer lines (Arabic): ") + QString::fromUtf8(brief.trustLines) +
         QStringLiteral(
             "\n\n## Rules\n- One product, shown large at least three times at different angles.\n- The price and the "
             "call-to-action button appear in the hero and again at the end.\n- No watermark, no lorem ipsum, no "
             "English text on the image.\n\n## Output\nOne finished vertical image, 512 × 2048 pixels.");
}

// The infographic brief of the second and last designs; `styles` makes the
// page follow one style picked at random from that list.
QString landingInfographicPrompt(const QString& styles) {
  QString prompt = QStringLiteral(
      "## Role\nYou are an Arabic direct-response copywriter and a prompt engineer for the Nano Banana image "
      "model.\n\n## Step 1: analyse\nStudy the uploaded product image. Identify the product, its category, its "
      "three strongest selling points, its ideal buyer in Algeria and the dominant colours of the product and its "
      "packaging.\n\n");
  if (!styles.isEmpty())
    prompt += QStringLiteral("## Step 2: pick a style\nPick ONE design style truly at random from this list: ") +
              styles +
              QStringLiteral(
                  ". Name it in your answer. Every colour, font, texture, layout and transition below must follow "
                  "that style, so that the page looks like nothing made from the same template before.\n\n");
  prompt += QStringLiteral(
      "## Write the copy\nWrite persuasive Arabic sales copy: a hook headline of at most seven words, a "
      "sub-headline, the problem the buyer lives with, how the product solves it, three to five features with "
      "one short line each, a comparison with ordinary alternatives, a lifestyle line, three short customer "
      "reviews with first names and wilayas, and a call to action with the price and cash on delivery.\n\n"
      "## Output\nAnswer with ONE code block only: a ready-to-copy infographic prompt for an ultra-tall vertical "
      "image of aspect ratio 9:32 (or longer), filled into this section template, each section with its Arabic "
      "text in quotes and an English visual description:\n"
      "[HERO] product large, hook headline, price badge, order button\n"
      "[PROBLEM] the everyday frustration, shown in one scene\n"
      "[SOLUTION] the product solving it, close-up\n"
      "[BEFORE / AFTER] split scene with clear labels\n"
      "[FEATURES] three to five icons with one line each\n"
      "[COMPARISON] the product against ordinary alternatives, ticks and crosses\n"
      "[LIFESTYLE] a buyer using it at home or outdoors in Algeria\n"
      "[REVIEWS] three review cards with stars\n"
      "[CTA] price, cash on delivery, delivery to 58 wilayas, order button\n"
      "Fill every bracketed placeholder; keep the product exactly as in the photo; Arabic only for text on the "
      "image, English only for descriptions; no watermark.");
  return prompt;
}

}  // namespace

const QList<LandingPageTemplate>& builtInLandingPageTemplates() {
  // The preview pictures come with the product team's designs; until then
  // the cards show their placeholder.
  static const QList<LandingPageTemplate> templates = [] {
    QList<LandingPageTemplate> rows;
    rows.append(
        {QStringLiteral("تلقائي"),
         QStringLiteral("AI picks a random design style from a long list (Neobrutalist, Swiss, Editorial, "
                        "Glassmorphism, Retro-futuristic, Bauhaus, Japandi, etc.) and creates a one-page landing "
                        "page concept. Emphasis on feeling, atmosphere, and a single cohesive scrolling experience."),
         QStringLiteral("Optional: Product/Service hint. The AI will conceive or adapt the business concept to fit "
                        "the chosen style."),
         QStringLiteral(
             "## Role\nYou are a landing-page creative director with a taste for bold, memorable art direction.\n\n"
             "## Task\nWrite the design brief for ONE single ultra-tall vertical image (aspect ratio 1:8) that shows "
             "a complete one-page landing page as one cohesive scrolling experience.\n\n## Style\nChoose ONE design "
             "style truly at random from this list, or another professional style of your choice: Neobrutalist, "
             "Swiss International, Editorial magazine, Glassmorphism, Retro-futuristic, Bauhaus, Japandi, Art Deco, "
             "Memphis, Minimal luxury, Y2K chrome, Organic hand-drawn, Dark cinematic, Pastel dreamy. Say which one "
             "you chose and keep to it from top to bottom: palette, type, textures, shapes and motion cues.\n\n"
             "## Concept\nIf the merchant gave a product or service hint, adapt it to the style; otherwise conceive "
             "a believable Algerian business that fits the style. Emphasis on feeling and atmosphere: the page "
             "should make the visitor feel something before they read a word.\n\n## Sections\n1. Hero: the "
             "product as the visual anchor, a short Arabic headline, a price badge and an order button.\n2. The "
             "promise: one strong benefit told through the scene.\n3. Proof: three benefits as visual moments, "
             "not bullet lists.\n4. Social proof: short Arabic reviews with first names and wilayas.\n5. Offer: "
             "price, cash on delivery and delivery across the 58 wilayas.\n6. Final call to action repeating the "
             "hero's button.\n\n## Rules\nSections flow into each other without hard borders; all text on the "
             "image is Arabic, short and legible on a phone; no watermark, no lorem ipsum.\n\n## Output\nThe "
             "finished brief, then the one-line image prompt that renders it."),
         QString()});
    rows.append(
        {QStringLiteral("E-commerce Style"),
         QStringLiteral("Analyzes the uploaded product image and generates persuasive Arabic sales copy plus a "
                        "ready-to-copy design prompt for the Nano Banana image generator. One output: a single code "
                        "block with the full infographic prompt (9:32 aspect, hero → problem → solution → "
                        "before/after → features → comparison → lifestyle → reviews → CTA)."),
         QStringLiteral("Product image only. AI identifies product, features, audience, and color palette, then "
                        "fills the template with Arabic copy and English visual descriptions."),
         landingInfographicPrompt(QString()), QString()});
    struct Themed {
      const char* name;
      const char* description;
      const char* requirements;
      LandingThemeBrief brief;
    };
    const QList<Themed> themed = {
        {"Ramadan Light (Spirituality & Day)",
         "Peaceful, holy, and airy. Uses white marble, soft clouds, and matte gold. Perfect for prayer rugs, "
         "religious books, modest fashion (Abayas/Qamis), and home decor.",
         "Product Name, Headline (Arabic), Spiritual Benefit, Material/Scent, Price, CTA",
         {"You are an Islamic art director and 3D artist who designs serene Ramadan campaigns.",
          "white marble architecture, soft volumetric clouds, arches and mashrabiya patterns in matte gold",
          "morning daylight, ivory, sand and matte gold, gentle shadows",
          "the visitor descends from the sky through an arch into a calm courtyard",
          {"Hero in the clouds: the product on a marble pedestal under a golden arch, headline and price.",
           "The spiritual benefit: light rays through mashrabiya onto the product.",
           "Material or scent: macro close-up with soft fabric or rising incense.",
           "Daily ritual: the product in a peaceful home at suhoor or before prayer.",
           "Details: three golden medallions, one short line each.",
           "Offer: lantern-lit price card and the order button.",
           "Trust footer on marble steps."},
          "الدفع عند الاستلام · توصيل إلى 58 ولاية · ضمان الجودة"}},
        {"التجارة الإلكترونية المبهجمة",
         "High-energy, 3D clay-like aesthetic with vibrant colors (Orange/Blue) and interlocking bubbles/confetti. "
         "Best for gadgets, toys, flash sales, and high-conversion impulse buys.",
         "Product Name, Headline (Arabic), Main Feature, Price, CTA Button",
         {"You are a C-commerce (Taobao-style) visual designer who makes flash-sale pages that convert.",
          "glossy 3D clay shapes, interlocking bubbles, confetti and bouncing stickers",
          "saturated orange and electric blue, bright studio light with soft coloured shadows",
          "bubbles carry the product downwards from one burst of energy to the next",
          {"Hero burst: the product popping out of an orange bubble, headline, price starburst.",
           "Main feature: oversized 3D callout with one bold line.",
           "Three quick benefits as bubble icons.",
           "Countdown ribbon: limited stock, flash-sale mood.",
           "Happy buyers: three clay avatars with short reviews.",
           "Price and order button on a blue podium.",
           "Trust footer in a confetti band."},
          "الدفع عند الاستلام · توصيل سريع · استبدال مجاني"}},
        {"الذّهب والموضة",
         "Premium, fluid design using liquid gold and beige silk transitions. Ideal for high-end fashion, leather "
         "bags, jewelry, perfumes, and luxury accessories.",
         "Product Name, Headline (Arabic), Material/Feature, Price, CTA Button",
         {"You are a luxury (Tmall-style) visual director for fashion houses.",
          "liquid gold waves, flowing beige silk, polished reflections, generous empty space",
          "champagne, beige, black accents, warm rim light and soft highlights",
          "a ribbon of silk and liquid gold runs down the page and wraps every section",
          {"Hero: the product floating on liquid gold, thin elegant headline, discreet price.",
           "Material story: macro of stitching, leather grain or facets.",
           "Craft: hands at work, warm light, one line of heritage.",
           "Styling: the product worn or carried in an elegant setting.",
           "Details grid: three gold-framed close-ups.",
           "Offer: gift box, price and order button.",
           "Trust footer on a silk band."},
          "منتج أصلي · تغليف فاخر · الدفع عند الاستلام"}},
        {"التكنولوجيا المرئية",
         "Cyber-utility style featuring neon lines, frosted glass, and exploded views that show how a product works "
         "at a glance. Perfect for electronics, appliances, and tools.",
         "Product Name, Headline (Arabic), Key Spec, Price, CTA Button",
         {"You are a product visualisation expert who explains technology at a glance.",
          "frosted glass panels, thin neon lines, exploded views and blueprint grids",
          "deep graphite, cyan and lime neon, cool studio light with crisp reflections",
          "a neon circuit line guides the eye from part to part down the page",
          {"Hero: the device on a glass plinth, headline, key spec in a neon badge, price.",
           "Exploded view: the parts floating apart with labelled callouts.",
           "Key spec in numbers: three big figures with short lines.",
           "In use: the device at work in a real Algerian home or workshop.",
           "Comparison: against an ordinary model, ticks and crosses.",
           "Offer: price, warranty, order button.",
           "Trust footer on frosted glass."},
          "ضمان سنة · الدفع عند الاستلام · دعم فني"}},
        {"كتاب العجيب",
         "Trendy mixed-media aesthetic using ripped paper, washi tape, and stickers. Ideal for youth fashion, "
         "cosmetics, streetwear, and lifestyle brands.",
         "Product Name, Headline (Arabic), Offer, Price, CTA Button",
         {"You are a collage art director for youth and street brands.",
          "ripped paper, washi tape, stickers, marker doodles and halftone cut-outs",
          "kraft paper, pop pink, acid yellow and black ink, flat daylight",
          "the page is a scrapbook whose torn edges lead into the next page",
          {"Hero: the product cut out and taped on torn paper, hand-lettered headline, price sticker.",
           "Mood: polaroids of the product in street life.",
           "Why it is cool: three stickers with one line each.",
           "The offer on a big taped ticket.",
           "Reviews as handwritten notes.",
           "Order button drawn with a marker.",
           "Trust footer on a strip of tape."},
          "الدفع عند الاستلام · توصيل لكل الولايات · ستايل أصلي"}},
        {"طبيعي وعضوي",
         "Natural fusion style emphasizing purity, water splashes, and sunlight. Best for skincare, organic food, "
         "vitamins, and health supplements.",
         "Product Name, Headline (Arabic), Ingredient/Feature, Price, CTA Button",
         {"You are an organic product visualiser for skincare and health brands.",
          "crystal water splashes, fresh leaves, fruit slices and dew drops",
          "fresh green, white and honey tones in warm sunlight",
          "a stream of water flows down the page and carries the ingredients",
          {"Hero: the product in a splash of clear water, headline, price.",
           "Ingredient: the natural source in macro detail.",
           "Benefits: three drops with one line each.",
           "Routine: hands applying or using the product in morning light.",
           "Purity: certifications and natural badges.",
           "Offer and order button on a wooden board.",
           "Trust footer on leaves."},
          "مكونات طبيعية · الدفع عند الاستلام · توصيل سريع"}},
        {"الغابة الحية (النباتات والمواد العضوية)",
         "A fresh, breathing design for ornamental plants, seeds, and organic products. It simulates a vertical "
         "garden growing downwards.",
         "Product Name, Headline (Arabic), Growth/Health Feature, Decor Benefit, Price, CTA",
         {"You are a botanical visual designer who builds living pages.",
          "a vertical garden of leaves, vines, moss and terracotta",
          "deep greens, soil browns and soft morning mist",
          "the garden grows downwards: roots of one zone become the leaves of the next",
          {"Hero: the plant or product among lush leaves, headline, price tag on a twig.",
           "Growth and health: roots and sprouts with one line.",
           "Decor benefit: the plant in a bright Algerian living room.",
           "Care made easy: three simple steps.",
           "Reviews on wooden garden labels.",
           "Offer and order button in a terracotta pot.",
           "Trust footer in the moss."},
          "نباتات صحية · تغليف آمن · الدفع عند الاستلام"}},
        {"مملكة الغيوم (الأطفال والألعاب)",
         "Soft, safe, and playful. Uses physics-defying floating elements and pastel colors. Perfect for toys, "
         "baby clothes, and nursery items.",
         "Product Name, Headline (Arabic), Safety Feature, Fun Factor, Price, CTA",
         {"You are a toy packaging and 3D artist who designs for parents and children.",
          "floating islands of soft clouds, rounded toys, balloons and gentle rainbows",
          "pastel pink, baby blue, mint and cream, soft diffuse light",
          "the visitor floats down from cloud to cloud",
          {"Hero: the product on a cloud island, headline, price balloon.",
           "Safety: soft materials and certified badges.",
           "Fun factor: a child playing, joyful scene.",
           "Parents' peace of mind: three soft icons.",
           "Reviews from mothers with first names and wilayas.",
           "Offer and order button on a rainbow.",
           "Trust footer in the clouds."},
          "آمن للأطفال · الدفع عند الاستلام · توصيل لكل الولايات"}},
        {"كتاب الإطلاق (التعليم)",
         "Magical and structured. Visualizes learning as a journey. Best for educational toys, books, Quran "
         "learning devices, and courses.",
         "Product Name, Headline (Arabic), Learning Benefit, Age Group, Price, CTA",
         {"You are an educational visual illustrator who turns learning into a journey.",
          "an open book whose pages unfold into paths, stars and small landmarks",
          "night blue, warm gold and paper white, magical glow",
          "a winding path leaves the book and climbs through the stages of learning",
          {"Hero: the product on the open book, headline, price.",
           "Learning benefit: the path's first milestone.",
           "Age group: children of that age using it happily.",
           "Progress: three milestones with one line each.",
           "Parents and teachers' reviews.",
           "Offer and order button at the path's summit.",
           "Trust footer on the last page."},
          "محتوى تعليمي موثوق · الدفع عند الاستلام · توصيل سريع"}},
        {"الدوران اللانهائي (الأدوات الكهربائية)",
         "Industrial, sleek, and durable. Focuses on strength and speed for cables, chargers, power banks, and "
         "cases.",
         "Product Name, Headline (Arabic), Durability Stat, Speed/Power, Price, CTA",
         {"You are a tech accessory designer who sells strength and speed.",
          "brushed metal, carbon fibre, motion trails and sparks",
          "black, steel grey and electric orange, hard studio light",
          "a cable or energy line loops endlessly down the page",
          {"Hero: the product with a motion trail, headline, price.",
           "Durability stat: the product bent, pulled or dropped, big number.",
           "Speed and power: charging figures with an energy burst.",
           "Compatibility: phones and devices around it.",
           "Reviews with stars.",
           "Offer and order button on brushed metal.",
           "Trust footer on carbon fibre."},
          "ضمان · الدفع عند الاستلام · توصيل لكل الولايات"}},
        {"Ramadan Dark (Suhoor & Luxury)",
         "Premium, mysterious, and glowing. Uses deep blues, black, and intense neon gold. Best for perfumes, luxury "
         "gifts, electronics, and premium sweets.",
         "Product Name, Headline (Arabic), Luxury Feature, Scent/Taste, Price, CTA",
         {"You are a luxury night visualiser for Ramadan evenings.",
          "a night sky with a crescent, glowing lanterns and dark velvet",
          "midnight blue, black and intense neon gold, glowing highlights",
          "the night deepens as the page goes down, lit by lanterns",
          {"Hero: the product under the crescent, glowing headline, price.",
           "Luxury feature: macro in golden light.",
           "Scent or taste: smoke or steam rising in the lantern glow.",
           "Suhoor moment: the product on a richly set table.",
           "Gift: the product in a premium box.",
           "Offer and order button under a lantern.",
           "Trust footer in gold on velvet."},
          "هدية فاخرة · الدفع عند الاستلام · رمضان كريم"}},
        {"Eid Light (Joy & Celebration)",
         "Playful, colorful, and energetic. Uses pastels, balloons, and confetti. Perfect for kids' clothes, toys, "
         "chocolates, and family outfits.",
         "Product Name, Headline (Arabic), Joy Benefit, Fabric/Taste, Price, CTA",
         {"You are an Eid celebration designer who captures family joy.",
          "balloons, confetti, ribbons and sweets in a bright festive scene",
          "pastel colours with touches of gold, cheerful daylight",
          "balloons carry the visitor down through the day of Eid",
          {"Hero: the product among balloons, headline, price tag.",
           "Joy benefit: children or a family smiling.",
           "Fabric or taste: close-up with confetti.",
           "Family moment: visiting relatives in festive clothes.",
           "Gift idea: the product wrapped with a ribbon.",
           "Offer and order button on a gift box.",
           "Trust footer in confetti."},
          "عيد سعيد · الدفع عند الاستلام · توصيل قبل العيد"}},
        {"Eid Dark (Glamour & Fireworks)",
         "Exciting, loud, and sparkly. Uses purple, gold, and fireworks. Best for evening wear, makeup, jewelry, and "
         "high-tech gadgets.",
         "Product Name, Headline (Arabic), Glamour Spec, Shine/Sparkle, Price, CTA",
         {"You are an event and stage designer for glamorous Eid nights.",
          "fireworks, stage lights, sequins and glitter",
          "deep purple, black and gold, spotlights and sparkles",
          "fireworks burst one after another as the page goes down",
          {"Hero: the product under fireworks on a stage, headline, price.",
           "Glamour spec: spotlight close-up.",
           "Shine and sparkle: glitter macro.",
           "The night out: the product at an evening celebration.",
           "Reviews in gold frames.",
           "Offer and order button under a spotlight.",
           "Trust footer in sparkles."},
          "تألقي في العيد · الدفع عند الاستلام · توصيل سريع"}},
    };
    for (const Themed& t : themed) {
      const QString requirements = QString::fromUtf8(t.requirements);
      rows.append({QString::fromUtf8(t.name), QString::fromUtf8(t.description), requirements,
                   landingThemePrompt(t.brief, requirements), QString()});
    }
    rows.append(
        {QStringLiteral("Smart Ecommerce"),
         QStringLiteral("Analyzes the product image and picks one random design style (Neobrutalist, Swiss, Japandi, "
                        "Glassmorphism, etc.); generates persuasive Arabic sales copy and a ready-to-copy Nano Banana "
                        "infographic prompt where the aesthetic and flow follow the chosen style for a unique, "
                        "style-driven landing page."),
         QStringLiteral("Product image only. AI identifies product and audience, randomly selects one design style, "
                        "then fills the infographic template with Arabic copy and style-consistent visual "
                        "descriptions."),
         landingInfographicPrompt(QStringLiteral(
             "Neobrutalist, Swiss International, Japandi, Glassmorphism, Bauhaus, Art Deco, Memphis, Editorial "
             "magazine, Retro-futuristic, Y2K chrome, Minimal luxury, Organic hand-drawn, Dark cinematic, Pastel "
             "dreamy, Cyberpunk neon, Vaporwave, Scandinavian, Mediterranean, Moroccan zellige, Vintage poster, "
             "Paper cut, Isometric 3D, Claymorphism, Flat illustration, Monochrome photography")),
         QString()});
    return rows;
  }();
  return templates;
}

std::optional<LandingPageTemplate> landingPageTemplateNamed(const QString& name) {
  for (const LandingPageTemplate& t : builtInLandingPageTemplates())
    if (t.name == name) return t;
  return std::nullopt;
}

}  // namespace ravureda
