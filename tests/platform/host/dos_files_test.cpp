// The host's files behave as DOS files, also when the tests run as root.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/host/regular_files_only.h"
#include "tests/support/child_process.h"
#include "tests/support/text_string.h"
#include "tests/support/temporary_folder.h"

namespace {

class DosFiles : public ::testing::Test {
protected:
    TemporaryFolder folder{"dosfiles"};
    const std::string dir = folder.path();

    std::string Path(const char* name) const { return dir + "/" + name; }
    Text Name(const char* name) const { return TextOf(Path(name)); }
    void MakeFile(const char* name, const std::string& bytes, mode_t mode = 0644) const {
        int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
        chmod(Path(name).c_str(), mode);
    }
    off_t SizeOf(const char* name) const {
        struct stat info;
        return stat(Path(name).c_str(), &info) == 0 ? info.st_size : -1;
    }
};

TEST_F(DosFiles, OpenFailsWithTheNumberDosGives) {
    MakeFile("readonly.vga", "V", 0444);
    MakeFile("plain", "x");
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    struct Case {
        const char* name;
        uint8_t error;
    };
    const Case cases[] = {
        {"missing.vga", 2},        // the folder is there, the file is not
        {"nodir/missing.vga", 3},  // a folder on the way is missing
        {"plain/inside.vga", 3},   // a file where a folder should be
        {"readonly.vga", 5},       // owner write bit clear: read-only, even for root
        {"sub", 5},                // a directory
    };
    for (const Case& c : cases) {
        FileHandle handle = 0;
        EXPECT_EQ(DosOpen(Name(c.name), handle), c.error) << c.name;
    }
}

TEST_F(DosFiles, ReadsToTheEndThenMovesNothingWithoutError) {
    MakeFile("three", "abc");
    FileHandle handle;
    ASSERT_EQ(DosOpen(Name("three"), handle), 0);
    EXPECT_FALSE(DosIsDevice(handle));
    char buffer[8];
    uint16_t done = 99;
    EXPECT_EQ(DosRead(handle, buffer, 2, done), 0);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(DosRead(handle, buffer, 2, done), 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(buffer[0], 'c');
    EXPECT_EQ(DosRead(handle, buffer, 1, done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFiles, CreateTruncatesAnExistingFileAndWrites) {
    MakeFile("old.com", std::string(500, 'x'));
    FileHandle handle;
    ASSERT_EQ(DosCreate(Name("old.com"), handle), 0);
    EXPECT_EQ(SizeOf("old.com"), 0);
    uint16_t done = 0;
    EXPECT_EQ(DosWrite(handle, "\xCD\x20", 2, done), 0);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(DosClose(handle), 0);
    EXPECT_EQ(SizeOf("old.com"), 2);
    struct stat info;
    ASSERT_EQ(stat(Path("old.com").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u) << "created with the normal attribute";
}

TEST_F(DosFiles, CreateFailsOnReadOnlyFilesDirectoriesAndMissingFolders) {
    MakeFile("readonly.com", "keep", 0444);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    FileHandle handle;
    EXPECT_EQ(DosCreate(Name("readonly.com"), handle), 5);
    EXPECT_EQ(SizeOf("readonly.com"), 4) << "a read-only file is never truncated";
    EXPECT_EQ(DosCreate(Name("sub"), handle), 5);
    EXPECT_EQ(DosCreate(Name("nodir/new.com"), handle), 3);
}

TEST_F(DosFiles, WriteOnAFullDiskMovesFewerBytesWithoutError) {
    FileHandle handle;
    ASSERT_EQ(DosCreate(TextOf("/dev/full"), handle), 0);
    EXPECT_TRUE(DosIsDevice(handle));
    uint16_t done = 7;
    EXPECT_EQ(DosWrite(handle, "abc", 3, done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(DosClose(handle), 0);
}

// The editors' files: only regular files open or are created, at once,
// where the command-line programs would wait on a FIFO or use a device.
// In a child, since the rule holds for the rest of the process.
TEST_F(DosFiles, TheEditorsOpenAndCreateRegularFilesOnly) {
    MakeFile("night.vga", "V");
    ASSERT_EQ(mkfifo(Path("pipe.vga").c_str(), 0600), 0);
    const std::string folder = dir;
    ChildResult child = RunChild([folder] {
        OpenRegularFilesOnly();
        struct Case {
            const char* name;
            bool create;
            uint8_t error;
        } const cases[] = {
            {"/night.vga", false, 0}, {"/night.vga", true, 0}, {"/new.vga", true, 0},
            {"/pipe.vga", false, 5},  {"/pipe.vga", true, 5},  {"", false, 5},
        };
        int wrong = 0;
        for (const Case& c : cases) {
            FileHandle handle;
            const Text name = TextOf(c.name[0] == '\0' ? "/dev/null" : (folder + c.name).c_str());
            const uint8_t error = c.create ? DosCreate(name, handle) : DosOpen(name, handle);
            if (error == 0) DosClose(handle);
            if (error != c.error) wrong |= 1 << (&c - cases);
        }
        _exit(wrong);
    });
    EXPECT_EQ(child.exitCode, 0) << "a bit per case that went wrong";
}

TEST_F(DosFiles, DeleteRemovesTheFileAndReportsAMissingOne) {
    MakeFile("partial.com", "x");
    EXPECT_EQ(DosDelete(Name("partial.com")), 0);
    EXPECT_EQ(SizeOf("partial.com"), -1);
    EXPECT_EQ(DosDelete(Name("partial.com")), 2);
    EXPECT_EQ(DosDelete(Name("nodir/partial.com")), 3);
}

}  // namespace
