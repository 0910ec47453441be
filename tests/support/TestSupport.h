#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace ovtest {

/// Path of a file under tests/data (taken from OV_TEST_DATA, set by CTest).
std::filesystem::path DataPath(const std::string& name);

/// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& p);

/// Writes bytes to a file, creating its folder.
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

/// Every file under a folder (its path relative to the folder) with its bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir);

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace ovtest
