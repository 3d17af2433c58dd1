/*
 * Checks that a file is replaced whole or not at all, and that failures carry an error code and
 * leave no extra files. The first test stops a write at each of its steps through a callback, then
 * reads the file back and removes the leftover temporary. The second provokes failures one by one
 * in a single folder, whose contents build up from check to check.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "support/test_engine.h"

using engine::AtomicFile;
using Step = AtomicFile::Step;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AtomicFileTest, ACrashAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
  testing_support::TempDir dir("atomic");
  const fs::path file = dir / "state.bin";
  // Length and fill both differ, so a mixed or shortened file equals neither.
  const Bytes before(1000, 'o'), after(3001, 'n');
  std::vector<std::pair<std::optional<Step>, char>> seen;
  for (std::optional<Step> crash : {std::optional(Step::OpenTemporary), std::optional(Step::WriteFirstHalf),
                                    std::optional(Step::WriteSecondHalf), std::optional(Step::SyncFile),
                                    std::optional(Step::Rename), std::optional(Step::SyncFolder),
                                    std::optional<Step>()}) {
    // Putting the old content back makes each round independent of the one before.
    ASSERT_TRUE(AtomicFile::Write(file, before));
    std::error_code error;
    // Returning false stops the write at that step; with no crash chosen the comparison is always
    // true and the write runs to its end.
    const bool written = AtomicFile::Write(file, after, error, [&](Step step) { return step != crash; });
    EXPECT_EQ(written, !crash);
    const auto now = AtomicFile::Read(file, 1 << 20);
    ASSERT_TRUE(now == before || now == after) << "half a file after a crash";
    seen.emplace_back(crash, now == before ? 'o' : 'n');
    // What the crash left beside it goes at the next start; the file stays.
    AtomicFile::RemoveStaleTemporary(file);
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
    EXPECT_EQ(AtomicFile::Read(file, 1 << 20), now);
  }
  // The callback is asked before its step runs, so stopping at Rename keeps the old file. Stopping
  // at SyncFolder returns false although the new file is already in place: a failed write does not
  // prove that the old content is still there.
  EXPECT_EQ(seen, (std::vector<std::pair<std::optional<Step>, char>>{
                      {Step::OpenTemporary, 'o'}, {Step::WriteFirstHalf, 'o'}, {Step::WriteSecondHalf, 'o'},
                      {Step::SyncFile, 'o'}, {Step::Rename, 'o'}, {Step::SyncFolder, 'n'}, {std::nullopt, 'n'}}));
}

TEST(AtomicFileTest, FailuresSayWhyAndLeaveNothingBehind) {
  testing_support::TempDir dir("atomic-errors");
  const Bytes bytes(100, 'x');
  std::error_code error;
  EXPECT_FALSE(AtomicFile::Read(dir / "missing", 1 << 20, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  ASSERT_TRUE(AtomicFile::Write(dir / "file", bytes));
  EXPECT_FALSE(AtomicFile::Read(dir / "file", 99, error));
  EXPECT_EQ(error, std::errc::file_too_large);
  EXPECT_FALSE(AtomicFile::Read(dir.path(), 1 << 20, error));
  EXPECT_EQ(error, std::errc::is_a_directory);
  // A new file never replaces one.
  EXPECT_FALSE(AtomicFile::WriteNew(dir / "file", Bytes{1}, error));
  EXPECT_EQ(error, std::errc::file_exists);
  EXPECT_EQ(AtomicFile::Read(dir / "file", 1 << 20), bytes);
  ASSERT_TRUE(AtomicFile::WriteNew(dir / "copy", bytes, error));
  EXPECT_EQ(AtomicFile::Read(dir / "copy", 1 << 20), bytes);
  // Beneath a file no folder can be made.
  EXPECT_FALSE(AtomicFile::Write(dir / "file" / "inner", bytes, error));
  EXPECT_EQ(error, std::errc::not_a_directory);
  // Just "file" and "copy"; a forgotten temporary would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
