#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/data_folder.h"
#include "support/test_engine.h"

namespace {

// A folder the game can use is made when missing; anything else is refused
// with a reason, whoever runs the game (root passes every permission check).
struct FolderCase {
  const char* name;
  const char* folder;  // under a fresh temporary folder unless absolute
  const char* refusal;  // empty: usable
};

class DataFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, IsMadeWhenMissingOrRefusedWithAReason) {
  const FolderCase& c = GetParam();
  const auto root = testing_support::MakeTempDir("vrel-data-folder");
  std::ofstream(root / "a-file") << "not a folder";
  std::filesystem::create_directory(root / "empty");
  const std::filesystem::path folder = std::filesystem::path(c.folder).is_absolute() ? c.folder : root / c.folder;
  const std::string why = engine::DataFolder::Prepare(folder);
  if (*c.refusal == '\0') {
    EXPECT_EQ(why, "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0) << "the check leaves nothing behind";
  } else {
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_NE(why.find(folder.string()), std::string::npos) << "names the folder: " << why;
  }
  std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    testing::Values(FolderCase{"Missing", "new/nested", ""}, FolderCase{"Existing", "empty", ""},
                    FolderCase{"AFile", "a-file", "is not a folder"},
                    FolderCase{"UnderAFile", "a-file/below", "could not be made"},
                    FolderCase{"CannotBeMade", "/proc/vrel-data", "could not be made"},
                    FolderCase{"Unwritable", "/proc/self", "nothing can be written"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
