/*
 * Compares the list from builtInLandingPageTemplates() with a fixed table, entry by entry and in
 * the same order, then looks each entry up again through landingPageTemplateNamed().
 */
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <iterator>

namespace ravureda {
namespace {

// Every built-in design, in panel order, with the SHA-256 of its prompt as
// the server has always been given it: the data file among the resources
// must keep each prompt whole and unchanged.
TEST(LandingPageTemplates, EveryDesignsPromptIsReadWholeFromTheResources) {
  // Position counts as well as content: a design that is added, removed, renamed or moved in the
  // data needs the same change here, with the hash of its full prompt.
  const struct {
    const char* name;
    const char* promptSha256;
  } designs[] = {
      {"تلقائي",
       "a7ca5a9102b0b2ecc6816ba8d36aba3af913c7e522c0499853a1c29d5ea42df2"},
      {"E-commerce Style",
       "2dca1351a716507dfba0a3670e6ade2e43dcd523c5390d888dba2d5bc5325f60"},
      {"Ramadan Light (Spirituality & Day)",
       "047f522e144e7a8045881316a50177f104a5c70b8417ecf6c126fce29177bef9"},
      {"التجارة الإلكترونية المبهجمة",
       "393a37db81f038c2d23b591e0ca1f37b13a7342d406f2c757ad1fab0c14d8b13"},
      {"الذّهب والموضة",
       "46ae5f8e04f55ab5880f52b888d9a795bd336e3b47a99bc0d127d9452a3c05c5"},
      {"التكنولوجيا المرئية",
       "0a4246bcf5f12b9b939ab9bb150c6250338c4f4a672a75452106f599041bb112"},
      {"كتاب العجيب",
       "c45ba87b33d18c3e39ab5301ba2fca3bc96d911f4cbd943b7f7e566d4f30a3e8"},
      {"طبيعي وعضوي",
       "b64aff5138fec875f789316837151b59d9e643d54bad52ee334988a8f90cf61e"},
      {"الغابة الحية (النباتات والمواد العضوية)",
       "06b4525a675734c26ff6ed142a923a14e18c3e93cf092260d1c8ead7bc41bdc1"},
      {"مملكة الغيوم (الأطفال والألعاب)",
       "7c4388e6efba97644ce49d23864123ada79a6afec005794e2fcf6f9a49a6fd7e"},
      {"كتاب الإطلاق (التعليم)",
       "16af93616d028f54b5ad4e711a40574a1f3bc64ef717e0f984bc050ce73ecf5f"},
      {"الدوران اللانهائي (الأدوات الكهربائية)",
       "cac84a2fa2b8617dca9db9e4189606577e48cb67461e0f32b2ebcd383fa61745"},
      {"Ramadan Dark (Suhoor & Luxury)",
       "d3b342fa4967c4df81732a60760c568d24be01060347521e2a29e88e2551b368"},
      {"Eid Light (Joy & Celebration)",
       "7ea137b69547b80569f5990571d5fe69ea5718ebeb881309c073f5e3e51649bb"},
      {"Eid Dark (Glamour & Fireworks)",
       "91967d37478cde04f1dc4c0d866e0332fdba3e86dbc0eee751c29627cf0a96a3"},
      {"Smart Ecommerce",
       "9c238a3a028e5795d7134878b839f3bd839a28425c4c8d17179703480d460076"},
  };
  const QList<LandingPageTemplate>& read = builtInLandingPageTemplates();
  // This has to stop the test, since the loop runs to read.size() and indexes designs with it: a
  // longer list would read past the table.
  ASSERT_EQ(read.size(), qsizetype(std::size(designs)));
  for (qsizetype i = 0; i < read.size(); ++i) {
    const LandingPageTemplate& t = read.at(i);
    SCOPED_TRACE(t.name.toStdString());
    EXPECT_EQ(t.name, QString::fromUtf8(designs[i].name));
    EXPECT_FALSE(t.description.isEmpty());
    EXPECT_FALSE(t.requirements.isEmpty());
    // toHex() gives lower-case digits, so the table must use them too. The hash covers the UTF-8
    // bytes, and one changed space or line end in a prompt is enough to fail.
    EXPECT_EQ(QCryptographicHash::hash(t.prompt.toUtf8(), QCryptographicHash::Sha256).toHex(),
              QByteArray(designs[i].promptSha256));
    // Two designs sharing a name would show up here: the lookup can return only one of them, so
    // the other fails if it differs in anything.
    EXPECT_EQ(landingPageTemplateNamed(t.name), t);
  }
  // An unknown name gives an empty optional, not some default design.
  EXPECT_FALSE(landingPageTemplateNamed(QStringLiteral("No such design")).has_value());
}

}  // namespace
}  // namespace ravureda
