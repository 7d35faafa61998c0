// The append-only lines file: whole lines only (a torn tail from a crash is cut off, a write the disk
// cuts short is taken back), the size cap with one rotated file, refused lines.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/prefs/PrefsTestFolder.h"
#include "platform/sdk/JsonLinesFile.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::ReadBytes;
using testing::WriteBytes;

TEST(JsonLinesFile, AppendsWholeLinesAndCutsATornTail) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"no file", "", "{\"n\":1}\n"},
        {"whole lines", "{\"a\":1}\n", "{\"a\":1}\n{\"n\":1}\n"},
        {"torn last line", "{\"a\":1}\n{\"b\":", "{\"a\":1}\n{\"n\":1}\n"},
        {"only a torn line", "{\"b\":2", "{\"n\":1}\n"},
    };
    for (const Case& c : cases) {
        PrefsTestFolder dir;
        const auto path = dir / "events.jsonl";
        if (!c.before.empty()) WriteBytes(path, c.before);
        JsonLinesFile file(path);
        ASSERT_TRUE(file.Append("{\"n\":1}")) << c.name << ": " << file.LastError();
        EXPECT_EQ(ReadBytes(path), c.after) << c.name;
    }
}

TEST(JsonLinesFile, RotatesAtTheCapKeepingOneOlderFile) {
    PrefsTestFolder dir;
    JsonLinesFile file(dir / "events.jsonl", 30);
    // Ten bytes a line (nine and the newline): three fill the cap exactly, the fourth starts a new file.
    for (char c : std::string("abcd"))
        ASSERT_TRUE(file.Append(std::string(9, c)));
    EXPECT_EQ(ReadBytes(file.RotatedPath()), "aaaaaaaaa\nbbbbbbbbb\nccccccccc\n");
    EXPECT_EQ(ReadBytes(file.Path()), "ddddddddd\n");
    for (char c : std::string("efg"))
        ASSERT_TRUE(file.Append(std::string(9, c)));
    // The second rotation replaces the first rotated file: never more than two files.
    EXPECT_EQ(ReadBytes(file.RotatedPath()), "ddddddddd\neeeeeeeee\nfffffffff\n");
    EXPECT_EQ(ReadBytes(file.Path()), "ggggggggg\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"events.jsonl", "events.jsonl.1"}));
}

TEST(JsonLinesFile, RefusesLinesItCannotWriteWhole) {
    PrefsTestFolder dir;
    JsonLinesFile file(dir / "events.jsonl", 16);
    EXPECT_FALSE(file.Append("two\nlines"));
    EXPECT_FALSE(file.Append(std::string(16, 'x')));  // with its newline, over the cap
    EXPECT_FALSE(file.LastError().empty());
    EXPECT_FALSE(std::filesystem::exists(file.Path()));
    JsonLinesFile nowhere(dir / "missing" / "events.jsonl");
    EXPECT_FALSE(nowhere.Append("{}"));
    EXPECT_NE(nowhere.LastError().find("open"), std::string::npos);
}

// Lowers the file-size limit the way a full disk makes a write stop half-way (SIGXFSZ ignored so the
// write reports EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(JsonLinesFile, AWriteCutShortIsTakenBack) {
    PrefsTestFolder dir;
    JsonLinesFile file(dir / "events.jsonl");
    ASSERT_TRUE(file.Append("{\"first\":1}"));
    const std::string before = ReadBytes(file.Path());
    {
        // Room for a few more bytes only: the next line goes in part-way, then the write fails.
        FileSizeLimit limit(before.size() + 5);
        EXPECT_FALSE(file.Append("{\"second\":2222222222}"));
    }
    EXPECT_EQ(ReadBytes(file.Path()), before);
    ASSERT_TRUE(file.Append("{\"third\":3}"));
    EXPECT_EQ(ReadBytes(file.Path()), before + "{\"third\":3}\n");
}

}  // namespace
}  // namespace sb
