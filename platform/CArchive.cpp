/*
 * Turns numbers, texts and class records into bytes and back over a single buffer. The constructor
 * fixes the direction, and each operation checks it before touching the data. Storing appends to
 * m_data; loading passes through TakeBytes, which checks the bounds and advances m_position.
 * Nothing in the stream marks a plain field's type, so fields must be read in the order and width
 * in which they were written. Class records also depend on m_classes, which both directions fill
 * in the same order.
 */
#include "platform/CArchive.h"

#include "platform/FileBytes.h"
#include "platform/GbkText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint8_t kLongTextByte = 0xFF;       // a wider length follows
constexpr std::uint16_t kLongTextWord = 0xFFFF;    // after kLongTextByte: a 32-bit length follows
// The 16-bit form must stop short of 0xFFFF, which the loader takes as the sign of a 32-bit
// length.
constexpr std::uint16_t kLongTextLimit16 = 0xFFFE; // texts this long take the 32-bit form
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassReferenceBit = 0x8000;
// A reference holds the class number in 15 bits, and 0x7FFF | 0x8000 is the new-class tag.
constexpr std::size_t kMaxClassCount = 0x7FFE;

} // namespace

CArchive::CArchive() : m_loading(false) {}

CArchive::CArchive(std::vector<std::uint8_t> data) : m_loading(true), m_data(std::move(data)) {}

CArchive& CArchive::operator<<(const CString& text) {
    RequireStoring();
    // Conversion comes first because the stored length counts GBK bytes: a Chinese character of 3
    // UTF-8 bytes usually takes 2 here.
    const std::string gbk = Utf8ToGbkReplacing(text.str());
    StoreTextLength(gbk.size());
    Write(gbk.data(), gbk.size());
    return *this;
}

CArchive& CArchive::operator>>(CString& text) {
    RequireLoading();
    const std::size_t length = LoadTextLength();
    // The text is assigned only after its bytes are known to be there, so a short file leaves it
    // unchanged, though the length field has been consumed.
    text = CString(GbkToUtf8Replacing(TakeBytes(length)));
    return *this;
}

void CArchive::Write(const void* data, std::size_t size) {
    RequireStoring();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + size);
}

void CArchive::Read(void* data, std::size_t size) {
    RequireLoading();
    const std::string_view bytes = TakeBytes(size);
    // memcpy must not be given a null pointer even for zero bytes, and an empty read may come with
    // one.
    if (size != 0) {
        std::memcpy(data, bytes.data(), size);
    }
}

void CArchive::WriteClass(std::string_view name, std::uint16_t schema) {
    RequireStoring();
    const auto known = std::find_if(m_classes.begin(), m_classes.end(),
                                    [name](const ClassEntry& entry) { return entry.name == name; });
    if (known != m_classes.end()) {
        // The second class recorded is written as 0x8002. The schema passed with a repeated class
        // is ignored; the one from its first record stands.
        const auto number = static_cast<std::uint16_t>(known - m_classes.begin() + 1);
        *this << static_cast<std::uint16_t>(kClassReferenceBit | number);
        return;
    }
    // This check comes before the table and the buffer are changed, so a refused class leaves the
    // archive as it was. The highest number, 0x7FFE, gives the tag 0xFFFE, just below the
    // new-class tag.
    if (name.size() > 0xFFFF || m_classes.size() >= kMaxClassCount) {
        throw CArchiveException(CArchiveException::generic,
                                "class record of " + std::string(name) + " cannot be written");
    }
    m_classes.push_back({std::string(name), schema});
    *this << kNewClassTag << schema << static_cast<std::uint16_t>(name.size());
    Write(name.data(), name.size());
}

std::uint16_t CArchive::ReadClass(std::string_view name) {
    RequireLoading();
    std::uint16_t tag = 0;
    *this >> tag;
    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t length = 0;
        *this >> schema >> length;
        const std::string_view stored = TakeBytes(length);
        if (stored != name) {
            throw CArchiveException(CArchiveException::badClass,
                                    "class record of " + std::string(stored) + " where " +
                                        std::string(name) + " was expected");
        }
        // Recording the class here gives it the number that later references use. Skipping a class
        // record while loading would shift the numbers of the classes after it.
        m_classes.push_back({std::string(stored), schema});
        return schema;
    }
    const std::size_t number = tag & ~kClassReferenceBit;
    // Number 0, from the tag 0x8000, must be refused because number - 1 would wrap around; tag
    // 0x8003 leads to entry 2.
    if ((tag & kClassReferenceBit) == 0 || number == 0 || number > m_classes.size()) {
        throw CArchiveException(CArchiveException::generic, "bad class tag " + std::to_string(tag) +
                                                                " where " + std::string(name) +
                                                                " was expected");
    }
    const ClassEntry& entry = m_classes[number - 1];
    if (entry.name != name) {
        throw CArchiveException(CArchiveException::badClass, "class reference to " + entry.name +
                                                                 " where " + std::string(name) +
                                                                 " was expected");
    }
    return entry.schema;
}

std::size_t CArchive::GetRemaining() const {
    // m_position never passes the end of the buffer, so the subtraction cannot wrap.
    return m_loading ? m_data.size() - m_position : 0;
}

bool CArchive::Flush(const std::string& path) const {
    RequireStoring();
    // The buffer is kept, so more can be written afterwards and a later Flush writes everything
    // from the start.
    return WriteFileSafely(path, m_data);
}

void CArchive::RequireStoring() const {
    if (m_loading) {
        throw CArchiveException(CArchiveException::generic, "writing to a loading archive");
    }
}

void CArchive::RequireLoading() const {
    if (!m_loading) {
        throw CArchiveException(CArchiveException::generic, "reading from a storing archive");
    }
}

void CArchive::StoreBits(std::uint64_t bits, std::size_t size) {
    RequireStoring();
    for (std::size_t i = 0; i < size; ++i) {
        // Shifting instead of copying memory gives the same file on any host: the 16-bit 0x1234 is
        // stored as 0x34, 0x12.
        m_data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

std::uint64_t CArchive::LoadBits(std::size_t size) {
    RequireLoading();
    const std::string_view bytes = TakeBytes(size);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended
        // and set all the higher bits. The 64-bit widening allows shifts of up to 56.
        bits |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return bits;
}

std::string_view CArchive::TakeBytes(std::size_t size) {
    // Comparing with the remainder avoids a sum of position and size that a huge length could
    // overflow. A failed request leaves the position where it was.
    if (size > GetRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile,
                                "the data ends at byte " + std::to_string(m_data.size()) + "; " +
                                    std::to_string(size) + " more bytes were needed at byte " +
                                    std::to_string(m_position));
    }
    const char* first = reinterpret_cast<const char*>(m_data.data()) + m_position;
    m_position += size;
    // The view points into m_data and stays valid while the archive lives in place, since a
    // loading archive's buffer is not changed.
    return {first, size};
}

void CArchive::StoreTextLength(std::size_t length) {
    // Length 254 is stored as the single byte 0xFE; 255 becomes 0xFF, 0xFF, 0x00; and 65534 is the
    // first to take the 32-bit form, seven bytes in all.
    if (length < kLongTextByte) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < kLongTextLimit16) {
        *this << kLongTextByte << static_cast<std::uint16_t>(length);
    } else {
        // A CString holds fewer than 2^31 bytes, and its GBK form is never longer.
        *this << kLongTextByte << kLongTextWord << static_cast<std::uint32_t>(length);
    }
}

std::size_t CArchive::LoadTextLength() {
    std::uint8_t byte = 0;
    *this >> byte;
    if (byte != kLongTextByte) {
        return byte;
    }
    std::uint16_t word = 0;
    *this >> word;
    if (word != kLongTextWord) {
        return word;
    }
    std::uint32_t length = 0;
    *this >> length;
    // The length is returned as the file claims it; the caller's TakeBytes compares it with what
    // remains.
    return length;
}
