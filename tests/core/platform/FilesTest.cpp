#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/platform/Files.h"

using namespace skein;

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    folder_ = fs::path(SKEINMAP_BUILD_DIR) / "files-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~FilesTest() override {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
  }
  static std::string MessageOf(const std::string& path) {
    try {
      WriteFileAtomically(path, "new");
    } catch (const FileError& e) {
      return e.what();
    }
    return "";
  }
  fs::path folder_;
};

TEST_F(FilesTest, SavingThroughLinksWritesTheFileTheyLeadToAndKeepsTheLinks) {
  fs::create_directories(folder_ / "real");
  const std::string target = Path("real/project.prj");
  WriteFileAtomically(target, "old");
  // A link to a link, the first relative to its own folder.
  fs::create_symlink("real/project.prj", Path("near.prj"));
  fs::create_symlink(Path("near.prj"), Path("far.prj"));

  WriteFileAtomically(Path("far.prj"), "new content");
  EXPECT_TRUE(fs::is_symlink(Path("far.prj")));
  EXPECT_TRUE(fs::is_symlink(Path("near.prj")));
  EXPECT_EQ(ReadWholeFile(target), "new content");
  EXPECT_FALSE(fs::exists(Path("far.prj.tmp-save")));
  EXPECT_FALSE(fs::exists(target + ".tmp-save"));

  // A link whose file is gone makes the file where the link points.
  fs::create_symlink("real/later.prj", Path("dangling.prj"));
  WriteFileAtomically(Path("dangling.prj"), "made");
  EXPECT_TRUE(fs::is_symlink(Path("dangling.prj")));
  EXPECT_EQ(ReadWholeFile(Path("real/later.prj")), "made");
}

TEST_F(FilesTest, SavingKeepsThePermissionsOfTheFileItReplaces) {
  for (const mode_t mode : {0600, 0640, 0444}) {
    const std::string path = Path("kept-" + std::to_string(mode) + ".prj");
    WriteFileAtomically(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(ReadWholeFile(path), "new");
  }
  // A new file gets the usual mode: all that the user's mask allows of 0666.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  WriteFileAtomically(Path("fresh.prj"), "x");
  EXPECT_EQ(ModeOf(Path("fresh.prj")), 0666 & ~mask);
}

TEST_F(FilesTest, AFailedSaveSaysWhyAndKeepsTheEarlierFile) {
  std::ofstream(Path("plain-file")) << "x";
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {Path("missing/x.prj"), "No such file or directory"},
      {Path("plain-file/x.prj"), "Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(c.path), "The file \"" + c.path + "\" could not be written: " + c.reason + ".");
  }
}

TEST_F(FilesTest, ASaveIntoAReadOnlyFolderSaysPermissionDeniedAndKeepsTheEarlierFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::create_directories(folder_ / "locked");
  const std::string kept = Path("locked/kept.prj");
  WriteFileAtomically(kept, "earlier");
  fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(MessageOf(kept), "The file \"" + kept + "\" could not be written: Permission denied.");
  EXPECT_EQ(ReadWholeFile(kept), "earlier");
}

// What lies in a folder: each name with a link's target or a file's bytes.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    entries[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : ReadWholeFile(entry.path().string());
  }
  return entries;
}

TEST_F(FilesTest, ASaveOpensNoFileOrLinkPlantedUnderItsTemporaryName) {
  const std::string project = Path("shared.prj");
  WriteFileAtomically(project, "earlier");
  std::ofstream(Path("victim")) << "precious";
  // The name saves used to take, and the first names this save will try.
  fs::create_symlink(Path("victim"), project + ".tmp-save");
  fs::create_symlink(Path("victim"), project + ".tmp-save-1");
  fs::create_symlink(Path("not-yet"), project + ".tmp-save-2");  // dangling: would be made
  std::ofstream(project + ".tmp-save-3") << "someone's file";
  const auto planted = Listing(folder_);

  std::vector<std::string> asked;
  const TempSuffixSource suffixes = [&] {
    asked.push_back(std::to_string(asked.size() + 1));
    return asked.back();
  };
  WriteFileAtomically(project, "project bytes", suffixes);
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_FALSE(fs::is_symlink(project));
  EXPECT_EQ(ReadWholeFile(project), "project bytes");
  auto expected = planted;
  expected["shared.prj"] = "project bytes";
  EXPECT_EQ(Listing(folder_), expected);  // every planted name untouched, nothing of ours left
  EXPECT_FALSE(fs::exists(Path("not-yet")));

  // A save that finds every name it tries taken gives up, and keeps the earlier file.
  WriteFileAtomically(project, "earlier");
  expected["shared.prj"] = "earlier";
  try {
    WriteFileAtomically(project, "lost", [] { return "1"; });
    ADD_FAILURE() << "saved under a taken name";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "The file \"" + project + "\" could not be written: File exists.");
  }
  EXPECT_EQ(Listing(folder_), expected);

  // Saves by the random names: the old fixed name is never opened, and none is left behind.
  WriteFileAtomically(project, "again");
  WriteFileAtomically(Path("fresh.prj"), "new file");
  expected["shared.prj"] = "again";
  expected["fresh.prj"] = "new file";
  EXPECT_EQ(Listing(folder_), expected);
}

// A node's kind and, for a device, its number: what a save must leave as it was.
std::string NodeOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    return std::string(S_ISCHR(info.st_mode) ? "char " : "block ") + std::to_string(major(info.st_rdev)) + "," +
           std::to_string(minor(info.st_rdev));
  }
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISSOCK(info.st_mode)) return "socket";
  if (S_ISDIR(info.st_mode)) return "folder";
  return S_ISREG(info.st_mode) ? "file" : "other";
}

// A socket node named `name` in `folder`, left in place when its descriptor closes. Bound
// from inside the folder: a socket's address is a short field, and the folder's path is long.
bool MakeSocketNode(const fs::path& folder, const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  name.copy(address.sun_path, sizeof address.sun_path - 1);
  const fs::path back = fs::current_path();
  fs::current_path(folder);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  fs::current_path(back);
  return bound;
}

// What is not a regular file is never replaced: a save writes into a character device (a
// settings file sent to /dev/null), and refuses a pipe (whose opening could wait for ever),
// a socket, a block device (a disk) and a folder. The nodes are made here, so a save that
// did replace one harms nothing; only then is a link to the real /dev/null written through.
TEST_F(FilesTest, ASaveWritesIntoACharacterDeviceAndNeverReplacesWhatIsNotARegularFile) {
  const bool root = ::geteuid() == 0;  // only the superuser makes device nodes
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_TRUE(MakeSocketNode(folder_, "socket"));
  fs::create_directories(folder_ / "folder");
  if (root) {
    ASSERT_EQ(::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(::mknod(Path("disk").c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
  }
  struct Case {
    std::string node, expected, message;
  } cases[] = {
      {"null", "char 1,3", ""},
      {"full", "char 1,7", "No space left on device"},  // a failure in place is reported
      {"disk", "block 7,250", "Not a regular file"},
      {"pipe", "fifo", "Not a regular file"},
      {"socket", "socket", "Not a regular file"},
      {"folder", "folder", "Is a directory"},
  };
  for (const auto& c : cases) {
    if (NodeOf(Path(c.node)) == "missing") continue;  // a device, without the right to make one
    for (const std::string& name : {c.node, "link-to-" + c.node}) {
      if (name != c.node) fs::create_symlink(c.node, Path(name));
      const std::string message = MessageOf(Path(name));
      const std::string expected = "The file \"" + Path(name) + "\" could not be written: " + c.message + ".";
      EXPECT_EQ(message, c.message.empty() ? "" : expected) << name;
      EXPECT_EQ(NodeOf(Path(c.node)), c.expected) << name;
    }
  }
  // Nothing of the saves is left beside the nodes.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-save"), std::string::npos) << entry.path();
  }

  if (root) {
    ASSERT_EQ(NodeOf(Path("null")), "char 1,3") << "a save replaced a device: the real one is not risked";
  }
  fs::create_symlink("/dev/null", Path("settings"));
  EXPECT_EQ(MessageOf(Path("settings")), "");
  EXPECT_EQ(NodeOf("/dev/null"), "char 1,3");
  EXPECT_TRUE(fs::is_symlink(Path("settings")));
}

TEST_F(FilesTest, ReadingTheStartOfAFileReadsNoMore) {
  std::ofstream(Path("long.bin")) << "0123456789";
  EXPECT_EQ(ReadFileStart(Path("long.bin"), 4), "0123");
  EXPECT_EQ(ReadFileStart(Path("long.bin"), 100), "0123456789");
  EXPECT_THROW(ReadFileStart(Path("none.bin"), 4), FileError);
}

}  // namespace
