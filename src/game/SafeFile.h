#pragma once
// Replacing a file on disk without ever leaving it half written.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ov {

/// Writes bytes to a new file beside path and renames it over path, so the old file stays whole
/// until the new one is complete on disk (a crash or a full disk never leaves a broken file). An
/// existing file's permissions are kept. Returns empty text when it worked, else the reason.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

/// A file's bytes read whole, in memory that the next read into the same buffer reuses: it is
/// not filled before a read and not given back between reads, so that reading a file of about
/// the same size again (the next turn report) takes no new memory from the system. The same
/// members as std::string for ReadRegularFile.
class FileBytes {
  public:
    size_t size() const { return size_; }
    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::string_view View() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }
    /// Room for n bytes in all, the first size() kept.
    void reserve(size_t n);
    /// Keeps the first min(n, size()) bytes; bytes beyond them are not set.
    void resize(size_t n);

  private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

/// What ReadRegularFile found.
enum class FileRead { Read, Missing, TooLarge, Failed };
/// Reads the whole file at path into bytes when it is a regular file of at most limit bytes. A
/// folder, a FIFO, a device or a socket is refused without waiting on it or reading from it
/// (why: "not a regular file" or the system's reason); why also tells what failed.
FileRead ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& why);
FileRead ReadRegularFile(const std::string& path, size_t limit, FileBytes& bytes, std::string& why);

/// Creates a new empty file beside path whose name carries the mark only this program makes
/// (".NAME.ovtmp-PID-XXXXXX") and returns its name and open descriptor (-1 and errno set when it
/// could not be made).
int MakeTemporaryFileFor(const std::string& path, std::string& tmpName);

/// Removes the temporary files that ReplaceFile and MakeTemporaryFileFor leave in folder when the
/// program is stopped in the middle of a write (".NAME.ovtmp-PID-XXXXXX" for a NAME ending in
/// suffix), once they are older than a write could take. No other file is touched, hidden or
/// not. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder, std::string_view suffix);

/// An advisory lock for changing the file at path: an exclusive flock on ".NAME.ovlock" beside
/// it, released when this goes. Waits for another holder up to timeoutMs.
class FileChangeLock {
  public:
    explicit FileChangeLock(const std::string& path, int timeoutMs = 10000);
    ~FileChangeLock();
    FileChangeLock(const FileChangeLock&) = delete;
    FileChangeLock& operator=(const FileChangeLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    /// Why it is not held.
    const std::string& Error() const { return error_; }
    /// The path it locks.
    const std::string& Path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_, error_;
};

}  // namespace ov
