#include "game/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace ov {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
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

}  // namespace

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return Reason(errno);
    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        return Reason(err);
    }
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
        // "." + NAME + "." + six characters from mkstemp.
        if (name.size() < 1 + suffix.size() + 7 || name[0] != '.' || name[name.size() - 7] != '.') continue;
        const std::string_view target = std::string_view(name).substr(1, name.size() - 8);
        if (!target.ends_with(suffix) || target.size() == suffix.size()) continue;
        if (!std::all_of(name.end() - 6, name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        std::error_code e;
        if (!entry.is_regular_file(e) || entry.is_symlink(e)) continue;
        const auto written = entry.last_write_time(e);
        if (e || now - written < kStale) continue;
        if (fs::remove(entry.path(), e)) ++removed;
    }
    return removed;
}

}  // namespace ov
