/*
 * Checks the logo studio's free functions on plain values, with no screen, server or clock. Colour
 * texts are read into 32-bit ARGB values and written back, attachments are sorted into those a
 * request carries and those the price counts, and a generation's JSON gives up its picture
 * address. The last tests cover the file name for a download and the clean-up of an error text.
 * Where a test loops over cases, SCOPED_TRACE puts the row's text or name into the failure
 * message.
 */
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_state.h"

#include "quelva/core/json_object.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

TEST(LogoStudioColors, HexTextsReadAsArgbValues) {
  struct Case {
    const char* text;
    quint32 color;
  };
  // The length left after trimming and dropping the hash picks the rule: six characters get FF in
  // front as alpha, eight are read whole. Inner blanks stay, so " #12 34 56 " counts as eight. A
  // failed read counts as zero, which is why GGGGGG still keeps its FF.
  const QList<Case> cases = {
      {"#ff00ff", 0xFFFF00FFu},   // opaque magenta
      {"80FF0000", 0x80FF0000u},  // red with half its alpha
      {"#00FF00", 0xFF00FF00u},   // opaque green
      {" #12 34 56 ", 0x00000000u},  // 8 characters that do not read as base 16
      {"GGGGGG", 0xFF000000u},    // not base 16: opaque black
      {"ZZZZZZZZ", 0x00000000u},  // not base 16: all 32 bits zero
      {"12345", 0xFFFF0000u},     // any other length: opaque red
      {"123456789", 0xFFFF0000u},
      {"", 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseHexToColor(QString::fromLatin1(c.text)), c.color);
  }
  EXPECT_EQ(colorToHex(0xFFFF0000u), "FFFF0000");
  // Small values are padded to eight digits, with the alpha pair first.
  EXPECT_EQ(colorToHex(0x0000000Au), "0000000A");
  EXPECT_EQ(colorToHex(parseHexToColor(QStringLiteral("#ff00ff"))), "FFFF00FF");
}

TEST(LogoStudioColors, TheHexDialogTakesOnlySixOrEightCharacters) {
  EXPECT_EQ(acceptedHexText(QStringLiteral(" #ff00ff ")), QStringLiteral("ff00ff"));
  EXPECT_EQ(acceptedHexText(QStringLiteral("##80FF0000")), QStringLiteral("80FF0000"));
  // The characters themselves are not checked here.
  EXPECT_EQ(acceptedHexText(QStringLiteral("GGGGGG")), QStringLiteral("GGGGGG"));
  // "#" is left empty once its sign is dropped, and seven characters fall between the two accepted
  // lengths.
  for (const char* refused : {"12345", "123456789", "", "#", "1234567"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(acceptedHexText(QString::fromLatin1(refused)).has_value());
  }
}

TEST(LogoStudioRequests, OnlyPicturesWithAnAddressStoresAndProductsAreSent) {
  const quelva::Attachment picture = quelva::ImageAttachment{QStringLiteral("https://cdn.example/a.png"), {}, {}};
  const quelva::Attachment store = quelva::StoreAttachment{QStringLiteral("sto_atlas01"), QStringLiteral("Atlas"), {}};
  const quelva::Attachment product = quelva::ProductAttachment{QStringLiteral("prd_1"), {}, {}};
  const QList<quelva::Attachment> all = {
      picture,
      quelva::ImageAttachment{QString(), {}, {}},
      quelva::ImageAttachment{QStringLiteral("pending://1718000000000_1"), {}, {}},
      quelva::UrlAttachment{QStringLiteral("https://shop.example"), {}, {}},
      store,
      quelva::AudioAttachment{QStringLiteral("https://cdn.example/v.wav"), {}, {}},
      product,
  };
  EXPECT_EQ(logoRequestAttachments(all), (QList<quelva::Attachment>{picture, store, product}));
  // The price counts every picture, with an address or not, and nothing else.
  EXPECT_EQ(logoPricedImageCount(all), 3);
}

TEST(LogoStudioResults, ThePictureComesFromTheGenerationOrItsLastAttempt) {
  struct Case {
    const char* name;
    const char* generation;
    std::optional<QString> url;
  };
  // The generation's own address wins unless it is empty or null. After that only the last object
  // in the list counts, and its imageUrl goes before its generatedImageUrl: row two passes over
  // b.png and takes c.png, not d.png.
  const QList<Case> cases = {
      {"its own address", R"({"generatedImageUrl": "https://cdn/a.png", "generations": [{"imageUrl": "https://cdn/b.png"}]})",
       QStringLiteral("https://cdn/a.png")},
      {"the last attempt's image", R"({"generatedImageUrl": "", "generations": [{"imageUrl": "https://cdn/b.png"}, {"imageUrl": "https://cdn/c.png", "generatedImageUrl": "https://cdn/d.png"}]})",
       QStringLiteral("https://cdn/c.png")},
      {"the last attempt's generated address", R"({"generations": [{"generatedImageUrl": "https://cdn/d.png"}]})",
       QStringLiteral("https://cdn/d.png")},
      {"entries that are not objects are passed over", R"({"generations": [{"imageUrl": "https://cdn/e.png"}, 3, "x"]})",
       QStringLiteral("https://cdn/e.png")},
      {"no address anywhere", R"({"generatedImageUrl": null, "generations": [{"imageUrl": ""}]})", std::nullopt},
      {"generations not a list", R"({"generations": {"imageUrl": "https://cdn/f.png"}})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logoResultUrlOf(quelva::JsonObject(quelva::Json::parse(QByteArray(c.generation)))), c.url);
  }
}

TEST(LogoStudioResults, DownloadNamesDropOneLowerCasePngEnding) {
  struct Case {
    const char* logoName;
    const char* saved;
  };
  // Blanks are trimmed and one ending is cut, so "a.png.png" gives "a.png". A name with nothing
  // left, such as ".png", falls back to "logo".
  const QList<Case> cases = {{"brand.png", "brand"},   {"brand.PNG", "brand.PNG"}, {"", "logo"},
                             {"   ", "logo"},           {" Atlas ", "Atlas"},       {"a.png.png", "a.png"},
                             {".png", "logo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logoName);
    EXPECT_EQ(logoDownloadBaseName(QString::fromLatin1(c.logoName)), c.saved);
  }
}

TEST(LogoStudioResults, AFailureTextLosesItsLeadingExceptionWord) {
  EXPECT_EQ(cleanLogoFailureText(QStringLiteral("Exception: quota reached")), "quota reached");
  // The colon is optional, and the blanks after the word go with it.
  EXPECT_EQ(cleanLogoFailureText(QStringLiteral("Exception  busy")), "busy");
  EXPECT_EQ(cleanLogoFailureText(QStringLiteral("No Exception: here")), "No Exception: here");
}

}  // namespace
}  // namespace ravureda
