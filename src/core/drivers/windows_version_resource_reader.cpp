/*
 * Reads a file's fixed version block through the Windows version API: it asks for the size of the
 * version resource, loads the whole resource into a buffer, queries the root value, and copies
 * that into a FileVersionRecord. An empty or failed read, a block of the wrong size or a wrong
 * signature all yield nothing.
 */
#include <windows.h>

#include <cstring>
#include <vector>

#include "core/drivers/version_note.h"
#include "core/drivers/version_resource_reader.h"
#include "core/platform/utf8_path.h"

namespace varden {

std::optional<FileVersionRecord> ReadVersionResource(const std::string& path) {
    const std::wstring file = PathFromUtf8(path).wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) {
        return std::nullopt;
    }
    void* fixed = nullptr;
    UINT fixedSize = 0;
    // The root path "\\" yields the fixed block. A size other than the record's means it cannot be
    // copied word for word.
    if (!VerQueryValueW(block.data(), L"\\", &fixed, &fixedSize) || fixed == nullptr ||
        fixedSize != FILE_VERSION_RECORD_SIZE) {
        return std::nullopt;
    }
    static_assert(sizeof(VS_FIXEDFILEINFO) == FILE_VERSION_RECORD_SIZE);
    FileVersionRecord record;
    std::memcpy(record.words.data(), fixed, FILE_VERSION_RECORD_SIZE);
    // A block of the right size is still rejected unless its signature matches.
    if (record.Signature() != FILE_VERSION_SIGNATURE) {
        return std::nullopt;
    }
    return record;
}

}  // namespace varden
