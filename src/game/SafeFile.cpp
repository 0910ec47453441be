/*
 * Wraps POSIX calls for the turn files: a bounded read that refuses anything but a regular file, a
 * replace through a temporary file renamed over the target, removal of temporaries an interrupted
 * replace left, and an advisory flock lock. ReplaceFile names its temporary through
 * MakeTemporaryFileFor, whose pattern RemoveStaleTemporaryFiles parses back before deleting
 * anything. ReadWhole serves both ReadRegularFile overloads through the clear, reserve, resize and
 * data members that std::string and FileBytes share. Failures come back as strerror text or a
 * short reason.
 */
#include "game/SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

namespace ov {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so it loops; EINTR retries, and any other error
        // stops with errno kept in err.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The mark of this program's temporary files: ".NAME" + kTmpMark + PID + "-" + six characters.
constexpr std::string_view kTmpMark = ".ovtmp-";

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path dir = target.parent_path();
    // A bare name such as "turn.txt" has an empty parent. "." keeps temporaries and locks beside
    // it and gives the folder sync something to open.
    return dir.empty() ? std::filesystem::path(".") : dir;
}

template <typename Bytes>
FileRead ReadWhole(const std::string& path, size_t limit, Bytes& bytes, std::string& why) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO never waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        why = Reason(err);
        return err == ENOENT ? FileRead::Missing : FileRead::Failed;
    }
    struct stat st {};
    FileRead result = FileRead::Read;
    if (::fstat(fd, &st) != 0) {
        why = Reason(errno);
        result = FileRead::Failed;
    } else if (S_ISDIR(st.st_mode)) {
        why = Reason(EISDIR);
        result = FileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        result = FileRead::Failed;
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        why = "too large";
        result = FileRead::TooLarge;
    } else {
        // Room for the probe past the end below as well, so that finding the end does not
        // move the whole file to a larger buffer.
        constexpr size_t kGrowth = 65536;
        // A 100-byte file under a limit of 1000 reserves min(1001, 65636) = 1001 bytes. Here the
        // probe below, which grows the buffer to at most limit + 1, therefore does not reallocate.
        bytes.reserve(std::min(limit + 1, static_cast<size_t>(st.st_size) + kGrowth));
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // A file that grows meanwhile is read up to the limit and no further.
        for (;;) {
            // Once the st_size bytes are in, the buffer grows once more and the next read should
            // return 0. A file that grew keeps being read in 64 KiB steps until limit + 1 bytes,
            // one past the limit, prove it too large.
            if (done == bytes.size()) {
                if (bytes.size() > limit) break;
                bytes.resize(std::min(limit + 1, bytes.size() + kGrowth));
            }
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = Reason(errno);
                result = FileRead::Failed;
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
        if (result == FileRead::Read && done > limit) {
            why = "too large";
            result = FileRead::TooLarge;
        }
    }
    ::close(fd);
    if (result != FileRead::Read) bytes.clear();
    return result;
}

}  // namespace

void FileBytes::reserve(size_t n) {
    // Never shrinks, and on growth copies only the first size_ bytes, so bytes past size() stay
    // unset, as resize promises.
    if (n <= capacity_) return;
    auto bigger = std::make_unique_for_overwrite<char[]>(n);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = n;
}

void FileBytes::resize(size_t n) {
    reserve(n);
    size_ = n;
}

FileRead ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& why) {
    return ReadWhole(path, limit, bytes, why);
}

FileRead ReadRegularFile(const std::string& path, size_t limit, FileBytes& bytes, std::string& why) {
    return ReadWhole(path, limit, bytes, why);
}

int MakeTemporaryFileFor(const std::string& path, std::string& tmpName) {
    const std::filesystem::path target(path);
    // For "save/turn.txt" under process 42 this gives "save/.turn.txt.ovtmp-42-XXXXXX". mkstemp
    // rewrites the six X in tmpName's own buffer and creates the file exclusively.
    tmpName = (FolderOf(target) / ("." + target.filename().string() + std::string(kTmpMark) +
                                   std::to_string(::getpid()) + "-XXXXXX"))
                  .string();
    return ::mkstemp(tmpName.data());
}

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path dir = FolderOf(fs::path(path));
    std::string tmp;
    const int fd = MakeTemporaryFileFor(path, tmp);
    if (fd < 0) return Reason(errno);
    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat st {};
    // stat follows a symlink at path, so the target's mode is copied; the rename below then puts a
    // regular file where the link was.
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put straight back.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    // The data is synced before the rename so the name never points at bytes not yet on disk; a
    // failed close counts as a failure too.
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        return Reason(err);
    }
    // Syncing the folder makes the rename itself durable. A failure here is not reported, since
    // the new file is already in place.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::string_view suffix) {
    namespace fs = std::filesystem;
    // A write takes milliseconds; a file this old belongs to no write in progress, also not to
    // another viewer's over the same folder.
    constexpr auto kStale = std::chrono::seconds(30);
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = entry.path().filename().string();
        // "." + NAME + ".ovtmp-" + PID + "-" + six characters from mkstemp.
        const size_t mark = name.rfind(kTmpMark);
        // For ".turn.txt.ovtmp-42-a1B2c3" the mark is at 9, the target is "turn.txt" and the tail
        // is "42-a1B2c3": a pid of digits, a dash and six alphanumerics. mark < 2 rejects an empty
        // NAME.
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) continue;
        const std::string_view target = std::string_view(name).substr(1, mark - 1);
        if (!target.ends_with(suffix) || target.size() == suffix.size()) continue;
        const std::string_view tail = std::string_view(name).substr(mark + kTmpMark.size());
        const size_t dash = tail.find('-');
        if (dash == 0 || dash == std::string_view::npos || tail.size() - dash - 1 != 6 ||
            !std::all_of(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(dash),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            !std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(dash) + 1, tail.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        std::error_code e;
        // is_regular_file follows links, so links are skipped separately, and only the files
        // themselves are removed.
        if (!entry.is_regular_file(e) || entry.is_symlink(e)) continue;
        const auto written = entry.last_write_time(e);
        if (e || now - written < kStale) continue;
        if (fs::remove(entry.path(), e)) ++removed;
    }
    return removed;
}

FileChangeLock::FileChangeLock(const std::string& path, int timeoutMs) : path_(path) {
    const std::filesystem::path target(path);
    const std::string lockName = (FolderOf(target) / ("." + target.filename().string() + ".ovlock")).string();
    const int fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error_ = Reason(errno);
        return;
    }
    // Saves take milliseconds; a holder past the time limit is stuck or another program's.
    for (int waited = 0;; waited += 10) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeoutMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // errno still holds the last flock failure here and is read before close can change it.
    error_ = errno == EWOULDBLOCK ? "another program is changing it" : Reason(errno);
    ::close(fd);
}

FileChangeLock::~FileChangeLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ov
