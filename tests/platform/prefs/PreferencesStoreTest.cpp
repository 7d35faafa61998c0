/*
 * Exercises PreferencesStore through its normal life: set values, save, reopen and compare.
 * Setters change the values in memory and Save brings them to prefs.json, so tests about
 * persistence open a second store on the same folder. Others look at the file's bytes and
 * permissions, the unsaved-changes flag, and the log when a value has the wrong type or cannot be
 * stored.
 */
#include "platform/prefs/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsTestFolder.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::ReadBytes;
using testing::WriteBytes;

// The two ends of the integer range must survive a round trip through text.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(PreferencesStore, ValuesSurviveSaveAndReopen) {
    PrefsTestFolder dir;
    {
        PreferencesStore store(dir.Path());
        // A missing file is an ordinary first start, with its own result apart from Damaged.
        EXPECT_EQ(store.Open(), PreferencesStore::OpenResult::NoFile);
        store.SetInt("COINS", 100);
        store.SetInt("MIN", kMin);
        store.SetInt("MAX", kMax);
        // Looks like a boolean but has to stay text, as JSON booleans are left out on loading.
        store.SetString("VIBRO", "False");
        store.SetString("EMPTY", "");
        // Mixes characters that JSON must escape (quote, backslash, newline, tab) with UTF-8
        // sequences of two and three bytes, in both key and value.
        store.SetString("UNICODE \xC3\xA9", "quote \" backslash \\ newline \n tab \t \xE2\x82\xAC");
        // Reads before any save see what was set.
        EXPECT_EQ(store.GetInt("COINS", 0), 100);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    // The first store is gone by now, so whatever is read here came from the file.
    PreferencesStore store(dir.Path());
    ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(store.GetInt("COINS", 0), 100);
    EXPECT_EQ(store.GetInt("MIN", 0), kMin);
    EXPECT_EQ(store.GetInt("MAX", 0), kMax);
    EXPECT_EQ(store.GetString("VIBRO", "True"), "False");
    // A stored empty string counts as present: reading it gives "" and not the default.
    EXPECT_TRUE(store.HasKey("EMPTY"));
    EXPECT_EQ(store.GetString("EMPTY", "default"), "");
    EXPECT_EQ(store.GetString("UNICODE \xC3\xA9", ""),
              "quote \" backslash \\ newline \n tab \t \xE2\x82\xAC");
    EXPECT_EQ(store.GetInt("MISSING", 7), 7);
    EXPECT_EQ(store.GetString("MISSING", "x"), "x");
}

TEST(PreferencesStore, FileIsSortedReadableJsonOwnedByTheUserAlone) {
    PrefsTestFolder dir;
    // Neither folder level exists yet; Save has to create both.
    PreferencesStore store(dir.Path() / "nested" / "data");
    // Set out of order on purpose: b, a, c must come out as a, b, c.
    store.SetString("b", "two");
    store.SetInt("a", 1);
    store.SetInt("c", -3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(store.FilePath()), "{\n  \"a\": 1,\n  \"b\": \"two\",\n  \"c\": -3\n}\n");

    struct stat st {};
    ASSERT_EQ(::stat(store.FilePath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir.Path() / "nested" / "data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"nested"});  // no temporary file left
}

TEST(PreferencesStore, ReadingTheOtherTypeGivesTheDefaultAndWarnsOncePerKey) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetString("NAME", "ball");
    store.SetInt("COUNT", 5);
    LogCapture log;
    EXPECT_EQ(store.GetInt("NAME", -1), -1);
    // The second wrong read of NAME adds no warning, so three wrong reads give two lines. The
    // default is still the one passed with this call, -2.
    EXPECT_EQ(store.GetInt("NAME", -2), -2);
    EXPECT_EQ(store.GetString("COUNT", "none"), "none");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NAME\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"COUNT\""));
    // The stored values are untouched; setting the other type replaces them.
    EXPECT_EQ(store.GetString("NAME", ""), "ball");
    store.SetInt("NAME", 3);
    EXPECT_EQ(store.GetInt("NAME", 0), 3);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST(PreferencesStore, DeleteKeyAndDeleteAllReachTheFile) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.SetString("C", "3");
    EXPECT_TRUE(store.HasKey("A"));
    store.DeleteKey("A");
    // Deleting a key that was never set must do no harm.
    store.DeleteKey("NEVER_SET");
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("A", 9), 9);
    ASSERT_TRUE(store.Save());

    PreferencesStore reopened(dir.Path());
    ASSERT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_FALSE(reopened.HasKey("A"));
    EXPECT_TRUE(reopened.HasKey("B"));
    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("B"));
    EXPECT_FALSE(reopened.HasKey("C"));
    ASSERT_TRUE(reopened.Save());

    // After DeleteAll the file still exists and holds no values, so the result is Loaded and not
    // NoFile.
    PreferencesStore empty(dir.Path());
    ASSERT_EQ(empty.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_TRUE(empty.Values().empty());
}

TEST(PreferencesStore, OnlyRealChangesNeedSaving) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetInt("A", 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    // Writing the value already stored and deleting an absent key must both leave the flag clear,
    // which spares a needless save.
    store.SetInt("A", 1);
    store.DeleteKey("MISSING");
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetString("A", "1");  // same text, different type: a change
    EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST(PreferencesStore, RefusesTextThatJsonCannotCarry) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    LogCapture log;
    // The byte FF occurs nowhere in UTF-8, and keys are checked as well as values.
    EXPECT_FALSE(store.SetInt("bad\xFFkey", 1));
    // The first two bytes of a three-byte character, with the last one missing.
    EXPECT_FALSE(store.SetString("KEY", "truncated \xE2\x82"));
    // Encodes a surrogate, U+D800, which UTF-8 does not allow.
    EXPECT_FALSE(store.SetString("KEY", "surrogate \xED\xA0\x80"));
    // Spells "/" in two bytes where one is enough; UTF-8 permits only the shortest form.
    EXPECT_FALSE(store.SetString("KEY", "overlong \xC0\xAF"));
    // One error for each refusal above.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_FALSE(store.HasKey("KEY"));
    // The rest of the store still saves.
    EXPECT_TRUE(store.SetString("KEY", "fine \xF0\x9F\x8E\xB5"));
    EXPECT_TRUE(store.Save());
}

TEST(PreferencesStore, OpenDiscardsUnsavedValuesAndLeftoverTemporaryFiles) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetInt("SAVED", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("UNSAVED", 2);
    // The two leftover names differ in their endings, six characters here and seven below. Only
    // the first is removed, so clean-up must match the whole pattern and not just the "tmp-"
    // prefix.
    WriteBytes(dir / "prefs.json.tmp-a1B2c3", "{\"half\":");
    WriteBytes(dir / "prefs.json.tmp-notmine", "kept");  // not a name the writer makes
    LogCapture log;
    // Opening again on the same object replaces what it holds in memory, so UNSAVED is lost.
    ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_TRUE(store.HasKey("SAVED"));
    EXPECT_FALSE(store.HasKey("UNSAVED"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.tmp-notmine"}));
    // Logged as Info: the crash test leaves such files behind and still expects no warnings or
    // errors.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "interrupted save"));
}

}  // namespace
}  // namespace sb
