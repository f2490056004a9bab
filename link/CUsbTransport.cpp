/*
 * Exchanges frames with a USB device by blocking libusb bulk transfers. Open builds up the
 * context, device handle, interface claim and endpoint addresses in that order, and undoes
 * everything through CloseLocked if a step fails, so a non-null m_device outside the lock means
 * all of them are ready. Send keeps the mutex for its whole transfer, while Receive only copies
 * handle and endpoint under it.
 */
#include "link/CUsbTransport.h"

#include <cstdio>
#include <cstdlib>
#include <libusb.h>

namespace {

struct DeviceId {
    std::uint16_t vendor;
    std::uint16_t product;
};

// The ids are replaced only as a pair: "1234:" converts one number, so both defaults stay.
DeviceId ConfiguredDevice() {
    DeviceId id{CUsbTransport::kDefaultVendorId, CUsbTransport::kDefaultProductId};
    const char* text = std::getenv("KALVENN_USB_DEVICE");
    unsigned int vendor = 0;
    unsigned int product = 0;
    if (text != nullptr && std::sscanf(text, "%4x:%4x", &vendor, &product) == 2) {
        id.vendor = static_cast<std::uint16_t>(vendor);
        id.product = static_cast<std::uint16_t>(product);
    }
    return id;
}

} // namespace

CUsbTransport::~CUsbTransport() {
    Close();
}

ITransport::OpenResult CUsbTransport::Open() {
    std::lock_guard lock(m_mutex);
    if (m_device != nullptr) {
        return OpenResult::Opened;
    }
    if (m_context == nullptr && libusb_init(&m_context) != 0) {
        m_context = nullptr;
        return OpenResult::Unreachable;
    }
    const DeviceId id = ConfiguredDevice();
    m_device = libusb_open_device_with_vid_pid(m_context, id.vendor, id.product);
    // No matching device that can be opened counts as Unreachable; one that opens but whose
    // interface cannot be claimed or lacks the expected pipes counts as Refused.
    if (m_device == nullptr) {
        CloseLocked();
        return OpenResult::Unreachable;
    }
    if (libusb_claim_interface(m_device, 0) != 0 || !FindPipes()) {
        CloseLocked();
        return OpenResult::Refused;
    }
    return OpenResult::Opened;
}

// Needs an open m_device and the mutex held. It looks only at the first alternate setting of the
// first interface and takes endpoints by position, then checks the direction bit: 0x02 followed by
// 0x86 passes, the reverse order fails.
bool CUsbTransport::FindPipes() {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(m_device), &config) != 0) {
        return false;
    }
    bool found = false;
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
        const libusb_interface_descriptor& setting = config->interface[0].altsetting[0];
        if (setting.bNumEndpoints >= 2) {
            m_outEndpoint = setting.endpoint[0].bEndpointAddress;
            m_inEndpoint = setting.endpoint[1].bEndpointAddress;
            found = (m_outEndpoint & LIBUSB_ENDPOINT_IN) == 0 &&
                    (m_inEndpoint & LIBUSB_ENDPOINT_IN) != 0;
        }
    }
    // libusb allocated the descriptor, so it is freed whether or not the pipes were found.
    libusb_free_config_descriptor(config);
    return found;
}

void CUsbTransport::Close() {
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

// The caller holds m_mutex, which is not recursive; Open therefore calls this instead of Close.
// The handle belongs to the context and must be closed before libusb_exit. After a failed claim
// the release merely returns an error, which is ignored.
void CUsbTransport::CloseLocked() {
    if (m_device != nullptr) {
        libusb_release_interface(m_device, 0);
        libusb_close(m_device);
        m_device = nullptr;
    }
    if (m_context != nullptr) {
        libusb_exit(m_context);
        m_context = nullptr;
    }
}

bool CUsbTransport::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_device != nullptr;
}

bool CUsbTransport::Send(const unsigned char* frame, std::size_t length) {
    std::lock_guard lock(m_mutex);
    if (m_device == nullptr || length == 0 || length > 65535) {
        return false;
    }
    int sent = 0;
    const int rc = libusb_bulk_transfer(m_device, m_outEndpoint, const_cast<unsigned char*>(frame),
                                        static_cast<int>(length), &sent, kSendTimeoutMs);
    // A transfer can end after only part of the frame has gone out, so the byte count is checked
    // as well as the result code.
    return rc == 0 && sent == static_cast<int>(length);
}

ITransport::ReadResult CUsbTransport::Receive(unsigned char* buffer, std::size_t capacity,
                                              std::size_t& received, int timeoutMs) {
    received = 0;
    libusb_device_handle* device = nullptr;
    unsigned char endpoint = 0;
    {
        // The lock ends before the transfer, so a waiting read does not hold up Send.
        std::lock_guard lock(m_mutex);
        device = m_device;
        endpoint = m_inEndpoint;
    }
    if (device == nullptr) {
        return ReadResult::Lost;
    }
    int count = 0;
    const int rc = libusb_bulk_transfer(device, endpoint, buffer, static_cast<int>(capacity),
                                        &count, static_cast<unsigned int>(timeoutMs));
    if (rc == LIBUSB_ERROR_NO_DEVICE) {
        return ReadResult::Lost;
    }
    // An overflow still yields a frame when bytes were delivered; other errors, timeouts included,
    // yield Nothing whatever the count.
    if ((rc != 0 && rc != LIBUSB_ERROR_OVERFLOW) || count <= 0) {
        return ReadResult::Nothing;
    }
    received = static_cast<std::size_t>(count);
    return ReadResult::Frame;
}
