#pragma once
// Replacing a file on disk without ever leaving it half written.

#include <string>
#include <string_view>

namespace ov {

/// Writes bytes to a new file beside path and renames it over path, so the old file stays whole
/// until the new one is complete on disk (a crash or a full disk never leaves a broken file). An
/// existing file's permissions are kept. Returns empty text when it worked, else the reason.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

/// Removes the temporary files that ReplaceFile leaves in folder when the program is stopped in
/// the middle of a write (".NAME.XXXXXX" for a NAME ending in suffix), once they are older than
/// a write could take. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder, std::string_view suffix);

}  // namespace ov
