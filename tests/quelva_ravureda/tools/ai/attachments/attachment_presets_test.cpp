/*
 * Checks four preset lists of attachment entries and what picking from them yields. One table
 * compares each list with its expected ids, labels and concrete types, position by position; a
 * second feeds texts to the URL check. The remaining tests read the entries' settings or run
 * onPick: media entries get a fake picker whose answer the test changes between calls, while URL
 * entries open a dialog that the test fills in and closes. Those tests fetch entries by index, so
 * reordering a list can break them as well as the table.
 */
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"

#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <typeinfo>

namespace ravureda {
namespace {

using test_support::waitUntil;

// The id can't identify an entry by itself: imageGen has three rows with "audio". Label and kind
// tell them apart.
struct PresetEntry {
  const char* id;
  const char* label;
  const char* kind;  // "media", "url", "store", "product", "record"
};

// Tries one dynamic_cast after another and names the first that succeeds. A type outside these
// five gives "?", which matches no row, so a new kind needs a branch here as well as its rows.
const char* presetKindOf(const AttachmentType& type) {
  if (dynamic_cast<const MediaAttachmentType*>(&type)) return "media";
  if (dynamic_cast<const UrlAttachmentType*>(&type)) return "url";
  if (dynamic_cast<const StoreAttachmentType*>(&type)) return "store";
  if (dynamic_cast<const ProductAttachmentType*>(&type)) return "product";
  if (dynamic_cast<const RecordAudioAttachmentType*>(&type)) return "record";
  return "?";
}

// The factories fit build as plain function pointers, which lets the test call the same one twice
// and compare the two lists.
struct PresetCase {
  const char* name;
  AttachmentTypes (*build)();
  std::vector<PresetEntry> entries;
};

class AttachmentPresetsTable : public ::testing::TestWithParam<PresetCase> {};

TEST_P(AttachmentPresetsTable, EntriesInTheFamilysOrder) {
  const AttachmentTypes types = GetParam().build();
  // Has to be fatal: the loop below indexes the rows by the positions of types, and a longer list
  // would run past them.
  ASSERT_EQ(types.size(), static_cast<qsizetype>(GetParam().entries.size()));
  for (qsizetype i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(i);
    const PresetEntry& want = GetParam().entries.at(static_cast<std::size_t>(i));
    EXPECT_EQ(types.at(i)->id(), QLatin1String(want.id));
    EXPECT_EQ(types.at(i)->label(), QLatin1String(want.label));
    EXPECT_STREQ(presetKindOf(*types.at(i)), want.kind);
  }
  // A new list each call, the record entry shared.
  const AttachmentTypes again = GetParam().build();
  // Addresses can be compared because types is still alive while again is built. Had the first
  // list been freed, a new entry could land on an old address and look shared.
  for (qsizetype i = 0; i < types.size(); ++i) {
    // The std::string makes this a comparison of text; two const char* would be compared as
    // pointers.
    if (presetKindOf(*types.at(i)) == std::string("record")) {
      EXPECT_EQ(types.at(i).get(), again.at(i).get());
    } else {
      EXPECT_NE(types.at(i).get(), again.at(i).get());
    }
  }
}

// Positions differ between presets: Record is third in imageGen, fourth in productAssistant and
// voiceGen, and absent from landingPage. The lambda's result ends up in the test name, so case
// names must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Presets, AttachmentPresetsTable,
    ::testing::Values(
        PresetCase{"imageGen",
                   &AttachmentPresets::imageGen,
                   {{"image", "Image", "media"},
                    {"audio", "Audio", "media"},
                    {"audio", "Record", "record"},
                    {"audio", "Audio (URL)", "url"},
                    {"url", "URL", "url"},
                    {"store", "Store", "store"},
                    {"product", "Product", "product"}}},
        PresetCase{"landingPage",
                   &AttachmentPresets::landingPage,
                   {{"image", "Image", "media"},
                    {"Website", "Website", "url"},
                    {"store", "Store", "store"},
                    {"product", "Product", "product"}}},
        PresetCase{"productAssistant",
                   &AttachmentPresets::productAssistant,
                   {{"image", "Image", "media"},
                    {"audio", "Audio (File)", "media"},
                    {"audio", "Audio (URL)", "url"},
                    {"audio", "Record", "record"},
                    {"url", "URL", "url"},
                    {"store", "Store", "store"},
                    {"product", "Product", "product"}}},
        PresetCase{"voiceGen",
                   &AttachmentPresets::voiceGen,
                   {{"audio", "Audio (URL)", "url"},
                    {"audio", "Audio (File)", "media"},
                    {"Website", "Website", "url"},
                    {"audio", "Record", "record"},
                    {"image", "Image", "media"},
                    {"store", "Store", "store"},
                    {"product", "Product", "product"}}}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST(AttachmentPresetsTest, MediaAndUrlKindsCarryTheirFoldersTypesAndDialogTexts) {
  const AttachmentTypes types = AttachmentPresets::productAssistant();
  // Index 3, the record entry, is left out. A cast to the wrong class gives null, and the fatal
  // check after the four casts stops the test before a null is used.
  const auto* image = dynamic_cast<const MediaAttachmentType*>(types.at(0).get());
  const auto* audio = dynamic_cast<const MediaAttachmentType*>(types.at(1).get());
  const auto* audioUrl = dynamic_cast<const UrlAttachmentType*>(types.at(2).get());
  const auto* url = dynamic_cast<const UrlAttachmentType*>(types.at(4).get());
  ASSERT_TRUE(image && audio && audioUrl && url);
  EXPECT_EQ(image->uploadPath(), QStringLiteral("/ai/refs"));
  // QStringList equality includes the order, so the extensions must also come in this sequence.
  EXPECT_EQ(image->allowedExtensions(), (QStringList{"jpg", "jpeg", "png", "webp"}));
  EXPECT_TRUE(image->allowMultiple());
  EXPECT_EQ(audio->uploadPath(), QStringLiteral("/ai/audio"));
  EXPECT_EQ(audio->allowedExtensions(), (QStringList{"mp3", "wav", "m4a", "ogg", "webm", "aac"}));
  EXPECT_EQ(audioUrl->dialogTitle(), QStringLiteral("Add audio URL"));
  EXPECT_EQ(audioUrl->hintText(), QStringLiteral("https://.../audio.mp3"));
  EXPECT_EQ(url->dialogTitle(), QStringLiteral("Add URL"));
  // The list needs a name of its own: website is a raw pointer into an entry that the list keeps
  // alive.
  const AttachmentTypes landing = AttachmentPresets::landingPage();
  const auto* website = dynamic_cast<const UrlAttachmentType*>(landing.at(1).get());
  ASSERT_TRUE(website);
  EXPECT_EQ(website->dialogTitle(), QStringLiteral("Add Website"));
  EXPECT_EQ(website->icon(), LineIcon::globe);
}

// An empty message stands for a text that is accepted.
struct UrlCheckCase {
  const char* name;
  const char* text;
  std::optional<const char*> message;
};

class AttachmentUrlCheck : public ::testing::TestWithParam<UrlCheckCase> {};

TEST_P(AttachmentUrlCheck, LooksOnlyAtTheStartOfTheTrimmedText) {
  // The result is the error to show, so a value means rejection and an empty optional means the
  // URL passes.
  const std::optional<QString> got = UrlAttachmentType::checkUrl(QString::fromUtf8(GetParam().text));
  if (GetParam().message) {
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, QString::fromUtf8(*GetParam().message));
  } else {
    // The streamed text is evaluated just when the expectation fails, that is when got holds a
    // value, so the dereference never meets an empty optional.
    EXPECT_FALSE(got) << got->toStdString();
  }
}

// Used by the table and by the dialog test, which ties the field's message to the one checkUrl
// returns.
constexpr const char* kUrlInvalid = "Enter a valid URL (e.g. https://...)";

INSTANTIATE_TEST_SUITE_P(
    Urls, AttachmentUrlCheck,
    ::testing::Values(UrlCheckCase{"upperCaseWithBlankLater", "HTTPS://x y", std::nullopt},
                      UrlCheckCase{"plainHttp", "  http://shop.dz/a.mp3 ", std::nullopt},
                      UrlCheckCase{"otherScheme", "ftp://x", kUrlInvalid},
                      UrlCheckCase{"schemeAlone", "https://", kUrlInvalid},
                      UrlCheckCase{"bareWord", "word", kUrlInvalid},
                      UrlCheckCase{"empty", "", "Enter a URL"},
                      UrlCheckCase{"blanks", "   \t ", "Enter a URL"}),
    [](const ::testing::TestParamInfo<UrlCheckCase>& info) { return std::string(info.param.name); });

// The name is the part after the last slash: "ai/refs/c.png" gives "c.png".
quelva::FileObject presetFile(const QString& path) {
  quelva::FileObject file;
  file.name = path.section(u'/', -1);
  file.path = path;
  return file;
}

TEST(AttachmentPresetsTest, MediaPickYieldsOneEmptyLabelledAttachmentPerFileInThePickersOrder) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {900, 600});
  std::optional<MediaPickerRequest> asked;
  // The order c, a, b is deliberately unsorted input, so a pick that sorted its files would fail
  // the comparison by index.
  std::optional<QList<quelva::FileObject>> answer =
      QList<quelva::FileObject>{presetFile("ai/refs/c.png"), presetFile("ai/refs/a.jpg"), presetFile("ai/refs/b.webp")};
  AttachmentPickServices services;
  // Both locals are captured by reference: asked shows the latest request, and a new value in
  // answer takes effect at the next pick.
  services.mediaPicker = [&](QWidget*, MediaPickerRequest request)
      -> QCoro::Task<std::optional<QList<quelva::FileObject>>> {
    asked = request;
    std::optional<QList<quelva::FileObject>> files = answer;
    co_return files;
  };
  const AttachmentTypes types = AttachmentPresets::imageGen();
  const AttachmentPick images = test_support::runTask(types.at(0)->onPick(&screen.window, services));
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->folder, QStringLiteral("/ai/refs"));
  EXPECT_TRUE(asked->allowMultiSelect);
  EXPECT_EQ(asked->allowedFileTypes, (QStringList{"jpg", "jpeg", "png", "webp"}));
  ASSERT_TRUE(images);
  ASSERT_EQ(images->size(), 3);
  for (qsizetype i = 0; i < 3; ++i) {
    EXPECT_TRUE(images->at(i).is<quelva::ImageAttachment>());
    EXPECT_EQ(images->at(i).value(), answer->at(i).url());
    // The label is present but empty, which differs from an absent one; the prompt is absent.
    EXPECT_EQ(images->at(i).label(), std::optional<QString>(QString()));
    EXPECT_FALSE(images->at(i).prompt());
  }
  // The picker still answers with the three picture files, yet they come back as audio: the entry
  // decides the attachment type, not the file extension.
  const AttachmentPick sounds = test_support::runTask(types.at(1)->onPick(&screen.window, services));
  ASSERT_TRUE(sounds);
  EXPECT_TRUE(sounds->front().is<quelva::AudioAttachment>());
  EXPECT_EQ(asked->folder, QStringLiteral("/ai/audio"));
  // Closed without a choice, or with an empty one: nothing.
  answer = std::nullopt;
  EXPECT_FALSE(test_support::runTask(types.at(0)->onPick(&screen.window, services)));
  answer = QList<quelva::FileObject>{};
  EXPECT_FALSE(test_support::runTask(types.at(0)->onPick(&screen.window, services)));
}

// The screen runs in Arabic, which is what gives the checks for English texts their meaning.
class AttachmentUrlDialogTest : public ::testing::Test {
 protected:
  common_views_test::CommonViewsWindow screen_{AppLocale::ar, {900, 600}};

  FormDialog* openDialog() { return common_views_test::waitForOpenOverlay<FormDialog>(screen_.window); }
  // Gives null when the dialog has no such field.
  static QLineEdit* fieldOf(FormDialog* dialog) {
    auto* field = dialog->findChild<FormTextField*>(QStringLiteral("attachmentUrlField"));
    return field ? field->edit() : nullptr;
  }
};

TEST_F(AttachmentUrlDialogTest, AddGivesOneTrimmedUrlAttachmentAndEnterClosesNothing) {
  // Copies the pointer out of the temporary list; a reference into that list would dangle after
  // this line.
  const AttachmentTypePtr audioUrl = AttachmentPresets::voiceGen().at(0);
  // The pick stays pending while the test works the dialog; running it to its end here would wait
  // for a press that comes later. The empty services suffice for a URL entry.
  test_support::PendingTask<AttachmentPick> pick(audioUrl->onPick(&screen_.window, {}));
  FormDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  QLineEdit* edit = fieldOf(dialog);
  ASSERT_NE(edit, nullptr);
  test_support::drainEvents();
  // Asks the window for its focus widget, as hasFocus() would also depend on the window being
  // active.
  EXPECT_EQ(edit->window()->focusWidget(), edit);
  // Fixed English texts whatever the language.
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("https://.../audio.mp3"));
  EXPECT_EQ(dialog->shell().submitButton()->text(), QStringLiteral("Add"));
  EXPECT_EQ(dialog->shell().cancelButton()->text(), QStringLiteral("Cancel"));
  edit->setText(QStringLiteral("   "));
  common_views_test::pressOnScreen(dialog->shell().submitButton());
  auto* field = dialog->findChild<FormTextField*>(QStringLiteral("attachmentUrlField"));
  EXPECT_EQ(field->message(), QStringLiteral("Enter a URL"));
  // A valid URL goes in before Enter, so the dialog staying open can't be put down to a failed
  // check.
  edit->setText(QStringLiteral("  https://cdn.shop.dz/voice.mp3 "));
  QTest::keyClick(edit, Qt::Key_Return);
  test_support::drainEvents();
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_FALSE(pick.done());
  common_views_test::pressOnScreen(dialog->shell().submitButton());
  ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
  ASSERT_TRUE(pick.value());
  ASSERT_EQ(pick.value()->size(), 1);
  // An audio link is a url attachment.
  EXPECT_TRUE(pick.value()->front().is<quelva::UrlAttachment>());
  EXPECT_EQ(pick.value()->front().value(), QStringLiteral("https://cdn.shop.dz/voice.mp3"));
  EXPECT_EQ(pick.value()->front().label(), std::optional<QString>(QString()));
}

// Index 4 of imageGen is the plain URL entry.
TEST_F(AttachmentUrlDialogTest, CancelAndAnInvalidUrlYieldNothing) {
  const AttachmentTypePtr url = AttachmentPresets::imageGen().at(4);
  test_support::PendingTask<AttachmentPick> pick(url->onPick(&screen_.window, {}));
  FormDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  fieldOf(dialog)->setText(QStringLiteral("ftp://files"));
  common_views_test::pressOnScreen(dialog->shell().submitButton());
  auto* field = dialog->findChild<FormTextField*>(QStringLiteral("attachmentUrlField"));
  EXPECT_EQ(field->message(), QString::fromUtf8(kUrlInvalid));
  // A rejected URL leaves the dialog open and the pick pending, so Cancel can still end it. The
  // result is then empty although the field holds text.
  EXPECT_FALSE(dialog->isClosed());
  common_views_test::pressOnScreen(dialog->shell().cancelButton());
  ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
  EXPECT_FALSE(pick.value());
}

}  // namespace
}  // namespace ravureda
