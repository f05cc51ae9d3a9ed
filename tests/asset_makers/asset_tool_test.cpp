// korvell-assets as a player runs it: the folders it makes, and a disk that fills or a kill while
// it writes, which must never leave a short file under a good name, nor anything its next run
// keeps.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset_makers/file_writer.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;
using testing_support::TempFolder;

TEST(AssetTool, MakesTheFoldersItNeedsOrSaysWhyNot) {
  TempFolder scratch;
  const std::string deep = scratch / "a/b/game";
  const auto made = RunCommand({KORVELL_ASSETS_PATH, deep});
  EXPECT_EQ(made.exitStatus, 0) << made.standardError;
  EXPECT_TRUE(fs::exists(fs::path(deep) / "plcard1.scr"));
  EXPECT_TRUE(fs::exists(fs::path(deep) / "jackpot.odf"));

  std::ofstream(scratch / "file") << "x";
  const std::string under = scratch / "file/game";
  const auto refused = RunCommand({KORVELL_ASSETS_PATH, under});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.standardError,
            "korvell-assets: cannot make the folder " + under + ": Not a directory\n");
}

// A file size limit stands for a disk that fills: each file either is written whole or is not
// there, and the run ends with the file's name, the reason and status 1.
TEST(AssetTool, AFullDiskLeavesNoShortFileAndSaysWhichFileAndWhy) {
  TempFolder whole, limited;
  ASSERT_EQ(RunCommand({KORVELL_ASSETS_PATH, whole.Path().string()}).exitStatus, 0);
  const auto r = RunCommand({"/bin/bash", "-c", "trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$1\"",
                             KORVELL_ASSETS_PATH, limited.Path().string()});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.standardError,
            "korvell-assets: cannot write " + (limited / "plcard1.scr") + ": File too large\n");
  for (const auto& e : fs::directory_iterator(limited.Path())) {
    const fs::path name = e.path().filename();
    ASSERT_TRUE(fs::exists(whole.Path() / name)) << name << " is left over";
    EXPECT_EQ(fs::file_size(e.path()), fs::file_size(whole.Path() / name)) << name;
  }
  EXPECT_FALSE(fs::exists(limited.Path() / "plcard1.scr"));
}

// Killed in the middle of a file (the signal of a file size limit ends it at the write that passes
// the limit), the tool leaves that file beside where it was going; its next run removes it.
TEST(AssetTool, WhatAKillInTheMiddleOfAFileLeavesItsNextRunRemoves) {
  TempFolder whole, killed;
  ASSERT_EQ(RunCommand({KORVELL_ASSETS_PATH, whole.Path().string()}).exitStatus, 0);
  const auto r = RunCommand({"/bin/bash", "-c", "trap - XFSZ; ulimit -f 16; exec \"$0\" \"$1\"",
                             KORVELL_ASSETS_PATH, killed.Path().string()});
  EXPECT_EQ(r.exitStatus, 128 + SIGXFSZ);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(killed.Path())) {
    const std::string name = e.path().filename().string();
    if (!fs::exists(whole.Path() / name)) left.push_back(name);
  }
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with(".plcard1.scr.")) << left[0];

  const auto again = RunCommand({KORVELL_ASSETS_PATH, killed.Path().string()});
  EXPECT_EQ(again.exitStatus, 0) << again.standardError;
  EXPECT_EQ(testing_support::FolderDifferences(whole.Path(), killed.Path()), "");
}

// A picture libpng refuses (here one of no pixels) must not pass as written: no file, and why.
TEST(AssetTool, APictureThatCannotBeEncodedIsAFailureAndLeavesNoFile) {
  TempFolder scratch;
  const std::string path = scratch / "none.png";
  try {
    asset_makers::WritePngFile(path, 0, 0, {});
    ADD_FAILURE() << "an empty picture was written as " << path;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot write " + path + ": the picture cannot be encoded as PNG");
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
