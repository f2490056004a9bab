// CUsbTransport: frames as USB bulk transfers to the instrument's EZ-USB interface,
// through libusb. The device is found by vendor and product id: kDefaultVendorId and
// kDefaultProductId, or "vvvv:pppp" (hex) in the environment variable KALVENN_USB_DEVICE.
// Going on line claims interface 0; pipe 0 (the interface's first endpoint) carries
// frames to the instrument, pipe 1 (its second endpoint) frames from it. Going off line
// releases the interface.
//
// Open and Send may run on the user-interface and sender threads, Receive on the receive
// thread; the device handle is guarded by a mutex. Close must not run while another
// thread receives.
#pragma once

#include "link/ITransport.h"

#include <cstdint>
#include <mutex>

struct libusb_context;
struct libusb_device_handle;

class CUsbTransport : public ITransport {
public:
    static constexpr std::uint16_t kDefaultVendorId = 0x04B4;
    static constexpr std::uint16_t kDefaultProductId = 0x8613;
    static constexpr unsigned int kSendTimeoutMs = 1000;

    CUsbTransport() = default;
    ~CUsbTransport() override;
    CUsbTransport(const CUsbTransport&) = delete;
    CUsbTransport& operator=(const CUsbTransport&) = delete;

    OpenResult Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool Send(const unsigned char* frame, std::size_t length) override;
    ReadResult Receive(unsigned char* buffer, std::size_t capacity, std::size_t& received,
                       int timeoutMs) override;

private:
    bool FindPipes();
    void CloseLocked();

    mutable std::mutex m_mutex;
    libusb_context* m_context = nullptr;
    libusb_device_handle* m_device = nullptr;
    unsigned char m_outEndpoint = 0; // pipe 0
    unsigned char m_inEndpoint = 0;  // pipe 1
};
