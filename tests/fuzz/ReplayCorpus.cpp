// Replays a fuzz target's corpus as an ordinary test: every file once through the target.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Defined by whichever fuzz target this file is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " CORPUS_FOLDER\n";
        return 2;
    }
    size_t files = 0;
    // Directory order is not fixed, so inputs may run in any order; a path that cannot be opened
    // as a folder makes the iterator throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++files;
    }
    std::cout << "replayed " << files << " inputs\n";
    // Finding no files fails the run, so a wrong or empty folder does not pass unnoticed.
    return files > 0 ? 0 : 1;
}
