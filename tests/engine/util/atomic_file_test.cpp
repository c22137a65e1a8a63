#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

#include "engine/util/atomic_file.h"
#include "engine/util/atomic_file_temporary.h"
#include "tests/support/file_age.h"
#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Every path under the folder, relative to it.
std::set<std::string> everything(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

bool holdsTemporaries(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (eng::isAtomicTemporaryName(entry.path().filename().string())) return true;
    return false;
}

// Runs the writer in a child process, whose files may grow to at most
// fileSizeLimit bytes (0: no limit) so that it can be made to fail mid-write.
// Returns the error the writer reported, empty when it saved.
std::string writeInChild(const fs::path& target, const std::string& bytes, rlim_t fileSizeLimit) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{fileSizeLimit, fileSizeLimit};
        if (fileSizeLimit > 0) ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        try {
            eng::writeFileAtomically(target, bytes);
        } catch (const std::exception& e) {
            error = e.what();
        }
        ssize_t written = ::write(out[1], error.data(), error.size());
        ::_exit(written == static_cast<ssize_t>(error.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string error;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) error.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return error;
}

struct AtomicFileTest : ::testing::Test {
    test::TempDir dir;
    const fs::path& folder = dir.path;
};

TEST_F(AtomicFileTest, NamesUpToTheFileSystemsLimitSave) {
    const std::string names[] = {
        "preferences.json", std::string(255, 'x'),
        repeat("\xf0\x9f\x9a\x80", 63) + "xyz",  // 63 rockets of 4 bytes: 255 bytes
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_NO_THROW(eng::writeFileAtomically(folder / name, "first"));
        ASSERT_NO_THROW(eng::writeFileAtomically(folder / name, "second"));
        EXPECT_EQ(contents(folder / name), "second");
        EXPECT_EQ(everything(folder), std::set<std::string>{name});
    }
}

TEST_F(AtomicFileTest, ReplacingAFileKeepsWhoMayReadIt) {
    fs::path file = folder / "private.json";
    eng::writeFileAtomically(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    eng::writeFileAtomically(file, "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    struct Case {
        const char* what;
        std::function<fs::path()> prepare;  // returns the target
        rlim_t fileSizeLimit;
        const char* error;
        std::function<bool()> oldFileIntact;
    };
    const Case cases[] = {
        {"the disk fills up mid-write",
         [&] {
             std::ofstream(folder / "Tank.bp") << "old";
             return folder / "Tank.bp";
         },
         1024, "cannot write", [&] { return contents(folder / "Tank.bp") == "old"; }},
        {"a folder stands where the file goes",
         [&] {
             fs::create_directories(folder / "Tank.bp");
             std::ofstream(folder / "Tank.bp" / "keep") << "kept";
             return folder / "Tank.bp";
         },
         0, "cannot replace", [&] { return contents(folder / "Tank.bp" / "keep") == "kept"; }},
        {"the folder is missing", [&] { return folder / "Missing" / "Tank.bp"; }, 0, "cannot write",
         [&] { return everything(folder).empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::path target = c.prepare();
        std::string error = writeInChild(target, std::string(64 << 10, 'n'), c.fileSizeLimit);
        EXPECT_EQ(error.rfind(std::string(c.error) + " " + target.string() + ": ", 0), 0u) << error;
        EXPECT_TRUE(c.oldFileIntact());
        EXPECT_FALSE(holdsTemporaries(folder));
    }
}

enum class Kind { File, HeldFile, Folder, Link };

// Makes the entry; a held file stays locked, as by a running writer, until the
// returned descriptor is closed.
int make(const fs::path& path, Kind kind) {
    switch (kind) {
        case Kind::File:
            std::ofstream(path) << "half a save";
            return -1;
        case Kind::Folder:
            fs::create_directories(path);
            return -1;
        case Kind::Link:
            fs::create_symlink("Tank.bp", path);
            return -1;
        case Kind::HeldFile:
            break;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ::flock(fd, LOCK_EX);
    return fd;
}

TEST_F(AtomicFileTest, TheSweepRemovesOnlyTemporariesNobodyWillFinish) {
    struct Entry {
        const char* name;
        Kind kind;
        bool old;
        bool removed;
    };
    const Entry entries[] = {
        {".qm-Dead01.tmp", Kind::File, true, true},       // its writer was killed
        {".qm-zz9Yx0.tmp", Kind::File, true, true},       //
        {".qm-Fresh1.tmp", Kind::File, false, false},     // a writer may be about to lock it
        {".qm-Held01.tmp", Kind::HeldFile, true, false},  // a running writer fills it
        {".qm-Fold01.tmp", Kind::Folder, true, false},    // not a file of ours
        {".qm-Link01.tmp", Kind::Link, true, false},      //
        {"Tank.bp", Kind::File, true, false},             // the user's files
        {"Tank.png", Kind::File, true, false},            //
        {".qm-Dead01.tmp.bp", Kind::File, true, false},   // other names
        {".qm-Dead1.tmp", Kind::File, true, false},       //
        {".qm-Dead-1.tmp", Kind::File, true, false},      //
        {".qm-Dead01.TMP", Kind::File, true, false},      //
        {"qm-Dead01.tmp", Kind::File, true, false},       //
        {"Tank.bp.tmp12345", Kind::File, true, false},    //
        {"Old/.qm-Dead02.tmp", Kind::File, true, false},  // in a subfolder
    };
    fs::create_directories(folder / "Old");
    std::vector<int> held;
    for (const Entry& e : entries) {
        int fd = make(folder / e.name, e.kind);
        if (fd >= 0) held.push_back(fd);
        if (e.old) {
            ASSERT_TRUE(test::makeOld(folder / e.name, 2h)) << e.name;
        }
    }
    std::string tank = contents(folder / "Tank.bp");

    EXPECT_EQ(eng::removeStaleTemporaries(folder), 2u);
    for (const Entry& e : entries)
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / e.name)), !e.removed) << e.name;
    EXPECT_EQ(contents(folder / "Tank.bp"), tank);
    for (int fd : held) ::close(fd);
}

TEST_F(AtomicFileTest, AWritersTemporaryStaysWhileItRunsAndGoesOnceItIsKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t writer = ::fork();
    if (writer == 0) {
        eng::AtomicTemporary tmp = eng::createAtomicTemporary(folder);
        std::string line = (tmp.fd >= 0 ? tmp.path.string() : "") + "\n";
        if (::write(ready[1], line.data(), line.size()) < 0) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    std::string path;
    for (char c; ::read(ready[0], &c, 1) == 1 && c != '\n';) path += c;
    ::close(ready[0]);

    bool aged = !path.empty() && test::makeOld(path, 2h);
    std::size_t whileRunning = eng::removeStaleTemporaries(folder);
    bool keptWhileRunning = fs::exists(path);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ASSERT_TRUE(aged) << "the writer made no temporary";
    EXPECT_EQ(whileRunning, 0u);
    EXPECT_TRUE(keptWhileRunning);
    EXPECT_EQ(eng::removeStaleTemporaries(folder), 1u);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
