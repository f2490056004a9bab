// CArchive: the byte stream of the program's data, setup and workspace files. One
// object per file, either storing or loading.
// - A storing archive collects the bytes in memory; the caller takes them (GetData) or
//   writes them over a file with Flush, which never leaves a half-written file.
// - A loading archive reads a buffer that holds the whole file (ReadWholeFile) and
//   never reads past its end: a read that needs more bytes than remain throws
//   CArchiveException(endOfFile) before it copies or allocates anything, whatever a
//   length field in the file claims.
// Numbers are little-endian; the value's own type fixes the width (int8_t to int64_t,
// float, double). Nothing is converted implicitly: `ar << 'x'`, `ar << true` or
// `ar << std::size_t(1)` do not compile, so a field never changes width by accident.
// Texts: CString holds UTF-8, the archive the GBK bytes of the Chinese ANSI code page.
// A character that GBK cannot hold, and a byte that is not UTF-8, is stored as '?';
// loaded bytes that are not GBK become '?', so a loaded text is always valid UTF-8.
// Wrong use of the direction (reading from a storing archive or the reverse) throws
// CArchiveException(generic). Not synchronized: one thread at a time.
#pragma once

#include "platform/CArchiveException.h"
#include "platform/CString.h"

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The number types an archive writes and reads, each in its own width.
template <typename T>
concept ArchiveNumber = std::same_as<T, std::int8_t> || std::same_as<T, std::uint8_t> ||
    std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, float> || std::same_as<T, double>;

class CArchive {
public:
    // A storing archive, empty.
    CArchive();
    // A loading archive over data, usually the whole contents of one file.
    explicit CArchive(std::vector<std::uint8_t> data);

    bool IsStoring() const { return !m_loading; }
    bool IsLoading() const { return m_loading; }

    template <ArchiveNumber T> CArchive& operator<<(T value) {
        StoreBits(std::bit_cast<UnsignedOfSize<sizeof(T)>>(value), sizeof(T));
        return *this;
    }
    template <ArchiveNumber T> CArchive& operator>>(T& value) {
        value = std::bit_cast<T>(static_cast<UnsignedOfSize<sizeof(T)>>(LoadBits(sizeof(T))));
        return *this;
    }

    // A text: its length in GBK bytes (one byte below 255; else 0xFF and a 16-bit length
    // below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length), then the bytes, no terminator.
    CArchive& operator<<(const CString& text);
    CArchive& operator>>(CString& text);

    // Raw bytes, as they stand.
    void Write(const void* data, std::size_t size);
    void Read(void* data, std::size_t size);

    // The record of a class before its object's fields. The first record of a class in
    // the archive is 0xFFFF, the 16-bit schema, the 16-bit name length and the name
    // (ASCII, no terminator); a later one is the 16-bit 0x8000 | n, n being the class's
    // number in the order of first appearance in this archive, counted from 1.
    void WriteClass(std::string_view name, std::uint16_t schema);
    // Reads either form and returns the schema recorded with the class. Throws badClass
    // when the record names another class than name, generic for a reference to a number
    // this archive has not recorded or a tag that is neither form. A caller that does not
    // know the schema throws CArchiveException(badSchema) itself.
    std::uint16_t ReadClass(std::string_view name);

    // Loading: the bytes not read yet (bound allocations by it); 0 for a storing archive.
    std::size_t GetRemaining() const;
    // Storing: the bytes written so far. Loading: the whole buffer.
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    // Storing: replaces the file at path with the bytes written so far (WriteFileSafely);
    // false when it cannot, the old file then being untouched.
    bool Flush(const std::string& path) const;

private:
    template <std::size_t Size>
    using UnsignedOfSize = std::conditional_t<
        Size == 1, std::uint8_t,
        std::conditional_t<Size == 2, std::uint16_t,
                           std::conditional_t<Size == 4, std::uint32_t, std::uint64_t>>>;

    struct ClassEntry {
        std::string name;
        std::uint16_t schema;
    };

    void RequireStoring() const;
    void RequireLoading() const;
    void StoreBits(std::uint64_t bits, std::size_t size);
    std::uint64_t LoadBits(std::size_t size);
    // The next size bytes of a loading archive; endOfFile when fewer remain.
    std::string_view TakeBytes(std::size_t size);
    void StoreTextLength(std::size_t length);
    std::size_t LoadTextLength();

    bool m_loading;
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0; // loading: index of the next byte to read
    // Classes in the order of first appearance: class number n is entry n - 1.
    std::vector<ClassEntry> m_classes;
};
