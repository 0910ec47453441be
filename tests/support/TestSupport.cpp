/*
 * Gives tests plain file helpers and a scratch folder that removes itself. DataPath looks under
 * the folder named by OV_TEST_DATA, or tests/data when that is unset. ReadFile and WriteFile move
 * whole files as raw bytes, so CR LF endings survive. FolderFiles takes a snapshot of a folder
 * tree as a map from relative path to contents. TempDir owns a freshly created, randomly named
 * folder under the system temp directory for as long as the object lives.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace ovtest {

std::filesystem::path DataPath(const std::string& name) {
    const char* root = std::getenv("OV_TEST_DATA");
    std::filesystem::path base = root ? root : "tests/data";
    return base / name;
}

std::string ReadFile(const std::filesystem::path& p) {
    // Binary mode keeps CR LF as it is. A file that cannot be opened gives an empty stream, so the
    // result is an empty string rather than an exception.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The check comes after the write, so a failed open and a failed write both throw with the
    // path.
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), dir).string()] = ReadFile(e.path());
    return files;
}

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // Up to 100 random names are tried. create_directory returns false when the name already
    // exists, so a clash simply draws again.
    for (int i = 0; i < 100; ++i) {
        auto candidate = base / ("ovtest-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace ovtest
