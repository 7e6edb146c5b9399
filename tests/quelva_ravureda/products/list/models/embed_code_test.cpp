// The two forms of the product embed snippet, line by line.

#include "quelva_ravureda/src/products/list/models/embed_code.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace ravureda {
namespace {

// Compares the whole text that embedCode returns with expected lines written out by hand, one
// table row for each combination of settings. Two builder functions supply those lines,
// scriptLines for the JavaScript form and htmlLines for the markup form, and a last test covers
// embedHost, which finds the host of a store. Both builders spell out the same host as this
// constant, so a change here has to be made in them too.
const QString kHost = QStringLiteral("atlas-mode.ravureda.store");

struct SnippetCase {
  const char* name;
  EmbedCodeSettings settings;
  QStringList lines;
};

class EmbedSnippetTest : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(EmbedSnippetTest, LineByLine) {
  const QString code = embedCode(GetParam().settings, kHost, QStringLiteral("prd_001"));
  // split keeps empty parts, so the blank line inside each form counts. A line break left raw in a
  // value would add a line and fail here.
  EXPECT_EQ(code.split(u'\n'), GetParam().lines) << code.toStdString();
  EXPECT_FALSE(code.endsWith(u'\n'));
}

// Width comes before height here, but scriptLines and htmlLines take height first. All are
// QString, so the compiler accepts a swapped pair.
EmbedCodeSettings embedSettings(const char* theme, const QString& width, const QString& height, bool script) {
  EmbedCodeSettings settings;
  settings.theme = QString::fromUtf8(theme);
  settings.width = width;
  settings.height = height;
  settings.scriptForm = script;
  return settings;
}

// Each value goes through arg on a literal of its own, so a percent sign in a value such as "50%"
// is never taken for a placeholder of another line.
QStringList scriptLines(const QString& productId, const QString& height, const QString& width, const QString& theme) {
  return {QStringLiteral("// Add the storefront embed script to the page"),
          QStringLiteral("const script = document.createElement('script');"),
          QStringLiteral("script.src = \"https://atlas-mode.ravureda.store/embed.js\";"),
          QStringLiteral("document.head.appendChild(script);"),
          QString(),
          QStringLiteral("// Create the embed when the script is loaded"),
          QStringLiteral("script.onload = () => {"),
          QStringLiteral("  QuelvEmbed.create('#product-container', {"),
          QStringLiteral("    productId: '%1',").arg(productId),
          QStringLiteral("    height: '%1',").arg(height),
          QStringLiteral("    width: '%1',").arg(width),
          QStringLiteral("    theme: '%1'").arg(theme),
          QStringLiteral("  });"),
          QStringLiteral("};")};
}

// The product id is fixed to the one the test passes to embedCode. The comparison is exact, down
// to the space that ends the "<qv-embed " line.
QStringList htmlLines(const QString& height, const QString& width, const QString& theme) {
  return {QStringLiteral("<!-- Storefront embed script -->"),
          QStringLiteral("<script src=\"https://atlas-mode.ravureda.store/embed.js\"></script>"),
          QString(),
          QStringLiteral("<!-- Product embed -->"),
          QStringLiteral("<qv-embed "),
          QStringLiteral("  product-id=\"prd_001\""),
          QStringLiteral("  height=\"%1\"").arg(height),
          QStringLiteral("  width=\"%1\"").arg(width),
          QStringLiteral("  theme=\"%1\"").arg(theme),
          QStringLiteral("></qv-embed>")};
}

// Expected values are written already escaped. In the last case the height holds a backslash, a
// line break and "</script>": the backslash is doubled, the break becomes the two characters \n,
// and "<" becomes \x3C, which keeps the text at 14 lines and free of a closing script tag.
INSTANTIATE_TEST_SUITE_P(
    Forms, EmbedSnippetTest,
    ::testing::Values(
        SnippetCase{"HtmlDefaults", EmbedCodeSettings{}, htmlLines("700px", "100%", "light")},
        SnippetCase{"ScriptDarkHalfWidth", embedSettings("dark", "50%", "700px", true),
                    scriptLines("prd_001", "700px", "50%", "dark")},
        SnippetCase{"HtmlDarkHalfWidth", embedSettings("dark", "50%", "700px", false),
                    htmlLines("700px", "50%", "dark")},
        // Spaces and other plain characters stay as typed.
        SnippetCase{"PlainValuesAsTyped", embedSettings("light", " 80 % ", "calc(100vh - 2rem)", false),
                    htmlLines("calc(100vh - 2rem)", " 80 % ", "light")},
        SnippetCase{"HtmlAttributeCannotBeLeft", embedSettings("light", "100%\" onload=\"x", "<b>&", false),
                    htmlLines("&lt;b&gt;&amp;", "100%&quot; onload=&quot;x", "light")},
        SnippetCase{"ScriptStringCannotBeLeft",
                    embedSettings("dark", "1', x: alert(1), y: '", "a\\b\nc</script>", true),
                    scriptLines("prd_001", "a\\\\b\\nc\\x3C/script>", "1\\', x: alert(1), y: \\'", "dark")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmbedHostTest, TheStorefrontHostOfTheSlugNeverTheOwnDomain) {
  quelva::Store store;
  store.slug = QStringLiteral("atlas-mode");
  store.domain = quelva::StoreDomain{};
  store.domain->name = QStringLiteral("boutique-atlas.dz");
  EXPECT_EQ(embedHost(&store), QStringLiteral("atlas-mode.") + quelva::storefrontDomain());
  EXPECT_EQ(embedHost(nullptr), std::nullopt);
  // The store still has its own domain at this point, so an empty slug gives no host instead of
  // falling back to that domain.
  store.slug.clear();
  EXPECT_EQ(embedHost(&store), std::nullopt);
}

}  // namespace
}  // namespace ravureda
